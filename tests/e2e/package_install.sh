#!/usr/bin/env bash
# The Debian package holds the program, its library, the desktop entry, valid AppStream metadata
# and the icons; installed on this machine, `lumora` starts to its first screen.
source "$(dirname "$0")/lib/lumora.sh"
run_in_xvfb "$@"
e2e_init "$1" package_install

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo -n"; fi

(cd "$E2E_TMP" && cpack -G DEB --config "$E2E_BUILD/CPackConfig.cmake" >cpack.log 2>&1) \
    || fail "cpack failed: $(tail -20 "$E2E_TMP/cpack.log")"
deb="$(ls "$E2E_TMP"/lumora_*.deb)"
echo "package: $(basename "$deb") $(du -h "$deb" | cut -f1)"

depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
for needed in libmpv2 libqt6quick6 qml6-module-qtquick-controls qml6-module-qtqml-workerscript \
              qt6-qpa-plugins fonts-roboto; do
    [[ "$depends" == *"$needed"* ]] || fail "Depends lacks $needed"
done

contents="$(dpkg-deb -c "$deb" | awk '{print $6}')"
libdir="usr/lib/lumora"
for path in "./usr/bin/lumora" "./$libdir/Lumora" "./$libdir/libApp.so" \
            ./usr/share/applications/tv.lumora.Lumora.desktop \
            ./usr/share/metainfo/tv.lumora.Lumora.metainfo.xml \
            ./usr/share/icons/hicolor/256x256/apps/tv.lumora.Lumora.png \
            ./usr/share/icons/hicolor/scalable/apps/tv.lumora.Lumora.svg; do
    grep -qx "$path" <<<"$contents" || fail "the package lacks $path"
done
grep -q 'provider-sim\|unit_tests\|_bench' <<<"$contents" && fail "the package carries test programs"

uninstall() {
    $SUDO dpkg -r lumora >/dev/null 2>&1 || true
    e2e_cleanup
}
trap uninstall EXIT
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$deb" \
    >"$E2E_TMP/apt.log" 2>&1 || fail "installing failed: $(tail -20 "$E2E_TMP/apt.log")"

appstreamcli validate --no-net /usr/share/metainfo/tv.lumora.Lumora.metainfo.xml \
    || fail "AppStream metadata does not validate"
grep -q '^Categories=AudioVideo;Video;TV;Player;$' /usr/share/applications/tv.lumora.Lumora.desktop \
    || fail "desktop entry categories"

# The installed program, not the build tree's.
QT_QPA_PLATFORM=xcb /usr/bin/lumora >"$E2E_LOG" 2>&1 &
E2E_PID=$!
wait_for_log '\[Router\] go /splash' 20
wait_for_log '\[Lumora\] first frame' 20
wait_for_log '\[Router\] go /auth' 10
sleep 0.6
shot installed-auth
assert_not_black installed-auth
echo "PASS"
