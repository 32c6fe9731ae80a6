// The messages the main window receives from the engine and from other programs, as Qt events carrying the
// message number and its two parameters.
#pragma once

#include <QEvent>

namespace pelta {

inline constexpr int kMsgPrintRequest = 0x7F11;   // synchronous; low byte of wParam: report kind 0-8
inline constexpr int kMsgMeasureChanged = 0x7F12; // posted: redraw the views of the active page
inline constexpr int kMsgSelectPatient = 0x7F13;  // wParam: PK_PAT, or 0 for the external link
inline constexpr int kMsgSelectRecords = 0x7F17;  // wParam: PK_PAT; lParam: PK_EXA << 16 | PK_MES
inline constexpr int kMsgUserChanged = 0x7F18;    // sent to the sibling program: wParam PK_USE

class WindowMessage : public QEvent {
public:
    WindowMessage(int message, qint64 wParam, qint64 lParam)
        : QEvent(eventType())
        , m_message(message)
        , m_wParam(wParam)
        , m_lParam(lParam) {}
    static QEvent::Type eventType() {
        static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    int message() const { return m_message; }
    qint64 wParam() const { return m_wParam; }
    qint64 lParam() const { return m_lParam; }

private:
    int m_message;
    qint64 m_wParam, m_lParam;
};

} // namespace pelta
