// "Aide" -> "Sommaire": the help pages shipped inside the program, one short section per page of the main
// window, in the language of the interface.
#pragma once

#include <QDialog>

class QTextBrowser;

namespace pelta {

class HelpWindow : public QDialog {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);
    QTextBrowser* browser() const { return m_browser; }
    // The page shown, a resource of the program ("qrc:/help/aide.html").
    static QUrl contentsUrl();

private:
    QTextBrowser* m_browser;
};

} // namespace pelta
