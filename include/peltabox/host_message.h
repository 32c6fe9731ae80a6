/* The engine's notifications to its host window, as a Qt event (C++ hosts only).
 *
 * The engine sends PB_MSG_PRINT_REQUEST synchronously (QCoreApplication::sendEvent: the host builds the
 * report of that engine window before the call returns; the low byte of wParam is the report kind 0-8, lParam
 * its argument) and posts PB_MSG_MEASURE_CHANGED when the measuring tool changes.  The event type is fixed,
 * so that the engine and the host, built apart, agree on it without registering it. */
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
    static constexpr QEvent::Type kEventType = static_cast<QEvent::Type>(QEvent::User + 0x7F10);

    WindowMessage(int message, qint64 wParam, qint64 lParam)
        : QEvent(kEventType)
        , m_message(message)
        , m_wParam(wParam)
        , m_lParam(lParam) {}
    static QEvent::Type eventType() { return kEventType; }
    int message() const { return m_message; }
    qint64 wParam() const { return m_wParam; }
    qint64 lParam() const { return m_lParam; }

private:
    int m_message;
    qint64 m_wParam, m_lParam;
};

} // namespace pelta
