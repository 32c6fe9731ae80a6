// The translatable captions of a window: each widget text is kept with its French source text and context,
// so that the window sets it again in the current language when the language changes (retranslate() from
// the window's changeEvent on QEvent::LanguageChange).
#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <functional>

class QLabel;
class QGroupBox;
class QAbstractButton;
class QWidget;

namespace pelta {

class Captions {
public:
    // Widgets are not owned: a destroyed widget is skipped. `source` and `context` are static texts
    // (QT_TRANSLATE_NOOP), translated with QCoreApplication::translate(context, source).
    QLabel* label(const char* context, const char* source);
    QGroupBox* group(const char* context, const char* source);
    template <typename W> W* text(W* widget, const char* context, const char* source) {
        add(widget, context, source, [widget](const QString& t) { widget->setText(t); });
        return widget;
    }
    void title(QGroupBox* box, const char* context, const char* source);
    void windowTitle(QWidget* window, const char* context, const char* source);
    void toolTip(QWidget* widget, const char* context, const char* source);
    // Any other text: `apply` receives the translated text now and at every retranslate().
    void add(QWidget* owner, const char* context, const char* source,
             std::function<void(const QString&)> apply);
    void retranslate();

private:
    struct Item {
        QPointer<QWidget> owner;
        const char* context;
        const char* source;
        std::function<void(const QString&)> apply;
    };
    QList<Item> m_items;
};

} // namespace pelta
