// The choice of a source folder shared by the import wizards: a drive list, a directory list and a
// read-only list of the files of the chosen directory that match a mask; a line holding the chosen path
// (where a practice home or a server URL may also be typed).
#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>

class QComboBox;
class QFileSystemModel;
class QLineEdit;
class QListWidget;
class QTreeView;

namespace basetool {

class SourceChooser : public QWidget {
    Q_OBJECT

public:
    // `mask` lists the file names shown (compared without regard to case).
    SourceChooser(QStringList mask, QWidget* parent = nullptr);

    QString source() const; // the path (or URL) chosen
    void setSource(const QString& source);
    QStringList files() const; // the file list as shown
    QLineEdit* sourceEdit() const { return m_edit; }
    QListWidget* fileList() const { return m_files; }

signals:
    // The file list or the chosen path changed (FilesChange).
    void filesChanged();

private:
    void showDirectory(const QString& dir);

    QStringList m_mask;
    QComboBox* m_drives;
    QTreeView* m_dirs;
    QFileSystemModel* m_model;
    QListWidget* m_files;
    QLineEdit* m_edit;
};

} // namespace basetool
