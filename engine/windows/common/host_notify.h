// The engine windows' notifications to the host window given to PBInit.
#pragma once

#include <QtGlobal>

class QAbstractButton;
class QWidget;

namespace pelta::engine::windows {

// Asks the host to print the report of an engine window (kind 0-8 in the low byte of the message's first
// value, `detail` in bits 8-15: the curve kind of the curve layout) with its argument, and returns once the
// host has handled it, so that the host can call the window's save exports meanwhile.  False when there is
// no host window or the host ignored the request.
bool sendPrintRequest(int kind, qint64 argument, int detail = 0);
// The "&Imprimer" of an engine window: `button` is disabled while the host handles the request, then the
// window comes back in front of whatever the host showed.  The window's flags are left alone: changing
// them (the stay-on-top hint) re-creates a shown window, which ends a modal window's loop and leaves the
// window modal with nobody to close its loop, so that the host's windows no longer take any input.
// Returns what sendPrintRequest returned.
bool askHostToPrint(QWidget* window, QAbstractButton* button, int kind, qint64 argument, int detail = 0);
// Tells the host, later, that the measuring tool changed (the host redraws its views).  Nothing without a
// host window.
void postMeasureChanged();

} // namespace pelta::engine::windows
