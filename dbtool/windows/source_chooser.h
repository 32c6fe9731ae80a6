// The choice of a source shared by the import wizards: a drive list, a directory list and a list of the
// files of the chosen directory that match a mask; a line holding the chosen path (where a practice home or a
// server URL may also be typed), and under it the reason why the source cannot be taken, when it cannot.
#pragma once

#include <QStringList>
#include <QWidget>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QListWidget;
class QTreeView;

namespace basetool {

class SourceChooser : public QWidget {
    Q_OBJECT

public:
    enum class FileChoice {
        None, // the files are only shown (the directory is the source)
        One   // one file of the list is chosen (the first when the directory is shown)
    };
    // `mask` lists the file names shown, compared without regard to case; "*" and "?" are wildcards.
    SourceChooser(QStringList mask, FileChoice choice = FileChoice::None, QWidget* parent = nullptr);

    QString source() const; // the path (or URL) chosen
    void setSource(const QString& source);
    QStringList files() const; // the file list as shown
    // With FileChoice::One: the path of the chosen file; empty when the list is empty.
    QString chosenFile() const;
    // Makes `name` (as the list shows it) the chosen file.
    void chooseFile(const QString& name);
    // The file chosen first when a directory showing it is shown (compared without regard to case).
    void setPreferredFile(const QString& name) { m_preferred = name; }
    // The reason shown under the path; empty hides the line.
    void setReason(const QString& reason);
    QString reason() const;
    QLineEdit* sourceEdit() const { return m_edit; }
    QListWidget* fileList() const { return m_files; }
    QLabel* reasonLabel() const { return m_reason; }

    // True when `name` matches one of the mask's entries.
    static bool matches(const QStringList& mask, const QString& name);

signals:
    // The file list, the chosen file or the chosen path changed (FilesChange).
    void filesChanged();

private:
    void showDirectory(const QString& dir);

    QStringList m_mask;
    FileChoice m_choice;
    QString m_preferred;
    QComboBox* m_drives;
    QTreeView* m_dirs;
    QFileSystemModel* m_model;
    QListWidget* m_files;
    QLineEdit* m_edit;
    QLabel* m_reason;
};

} // namespace basetool
