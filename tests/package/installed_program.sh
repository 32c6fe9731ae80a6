#!/usr/bin/env bash
# The package as a practice installs it: built with CPack from the build tree, unpacked with dpkg -x into a
# scratch root, and its pelta99 started from there (offscreen, nothing of the build tree in reach) on a new
# practice home under XDG_DATA_HOME. lintian, when installed, finds no error in it.
# Usage: installed_program.sh BUILD_DIR SCRATCH_DIR [MULTIARCH]
set -euo pipefail
build=$1
scratch=$2
private=usr/lib/${3:+$3/}pelta
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$scratch"
mkdir -p "$scratch/deb" "$scratch/root" "$scratch/xdg" "$scratch/user"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/deb" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; fail "cpack"; }
deb=$(ls "$scratch"/deb/*.deb)
dpkg-deb -c "$deb" | awk '{print $6}' >"$scratch/files.txt"
dpkg -x "$deb" "$scratch/root"

# What a practice needs is there, and nothing for developers (headers, static libraries, .so links).
for f in usr/bin/pelta99 usr/bin/basetool usr/bin/pbinfo usr/bin/pbrender \
         "$private/libpeltabox.so" "$private/libsensolink.so" "$private/libplatestub.so" \
         usr/share/pelta/translations/pelta99_en.qm usr/share/pelta/translations/peltabox_en.qm \
         usr/share/applications/fr.pelta.pelta99.desktop usr/share/applications/fr.pelta.basetool.desktop \
         usr/share/icons/hicolor/scalable/apps/fr.pelta.pelta99.svg \
         usr/share/icons/hicolor/scalable/apps/fr.pelta.basetool.svg \
         usr/share/metainfo/fr.pelta.pelta99.metainfo.xml usr/share/doc/pelta/copyright; do
  [ -f "$scratch/root/$f" ] || fail "$f is not in the package"
done
! grep -E '\.(h|a)$|/include/' "$scratch/files.txt" || fail "development files in the package"
# The dependencies were computed from the binaries (Qt Widgets comes only from there).
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || fail "dependencies: $(dpkg-deb -f "$deb" Depends)"
# No installed binary looks into the build tree.
for f in "$scratch"/root/usr/bin/* "$scratch/root/$private"/*.so; do
  ! readelf -d "$f" | grep -E 'R(UN)?PATH' | grep -qF "$build" || fail "$f has the build tree in its run path"
done

# The installed program reaches its main window on a new home, on simulated devices it names, and the engine
# binds the simulated plate from the package's own library folder.
rc=0
out=$(env -i PATH=/usr/bin:/bin HOME="$scratch/user" XDG_DATA_HOME="$scratch/xdg" QT_QPA_PLATFORM=offscreen \
      LANG=C.UTF-8 timeout 180 "$scratch/root/usr/bin/pelta99" --devices simulated --check-start 2>"$scratch/stderr.txt") ||
  rc=$?
[ $rc = 0 ] || { cat "$scratch/stderr.txt"; fail "pelta99 exited with $rc (124: did not quit)"; }
echo "$out"
grep -qx 'pelta99: main window shown: yes' <<<"$out" || fail "no main window"
grep -qx 'pelta99: title: pelta (démonstration)' <<<"$out" || fail "the title does not say demonstration"
grep -qx 'pelta99: plate: SL40 on PCI (simulated)' <<<"$out" || fail "devices"
home="$scratch/xdg/pelta"
[ -d "$home/DATA" ] || fail "no practice home under XDG_DATA_HOME"
bound=$(sed -n 's/^BindDriver : 1 //p' "$home/_peltabox.log" | head -n 1)
[ -n "$bound" ] && [ "$(realpath "$bound")" = "$(realpath "$scratch/root/$private/libplatestub.so")" ] ||
  fail "the simulated plate was not bound from the package: $(grep BindDriver "$home/_peltabox.log" || true)"
# basetool of the package reads the same home.
env -i PATH=/usr/bin:/bin HOME="$scratch/user" XDG_DATA_HOME="$scratch/xdg" QT_QPA_PLATFORM=offscreen \
  "$scratch/root/usr/bin/basetool" --home "$home" summary no_ihm >"$scratch/summary.txt" 2>&1 ||
  { cat "$scratch/summary.txt"; fail "basetool summary"; }

# The menu entries and the metadata as desktops and software centres read them.
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$scratch"/root/usr/share/applications/*.desktop || fail "desktop entries"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$scratch/root/usr/share/metainfo/fr.pelta.pelta99.metainfo.xml" >/dev/null ||
    fail "AppStream metadata"
fi
if command -v lintian >/dev/null; then
  lintian --fail-on error "$deb" || fail "lintian"
fi
echo "package: $(basename "$deb"), $(wc -l <"$scratch/files.txt") entries"
