#!/bin/sh
# Runs a test on the virtual display of the test run, or, without one, on a virtual display of its own.
if [ -n "${PELTA_XVFB_DISPLAY:-}" ]; then
  DISPLAY="$PELTA_XVFB_DISPLAY" exec "$@"
fi
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
