#!/usr/bin/env bash
# Runs scripts/install-deps.sh against stand-in dpkg-query and apt-get commands
# placed first on the PATH, and checks what apt-get was asked, the exit status
# and what the script said. No real package is ever touched.
set -uo pipefail
script=${1:?usage: tst_install_deps.sh PATH/TO/install-deps.sh}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The package list as the script names it, read from the script itself.
mapfile -t all < <(sed -n '/^packages=(/,/^)/p' "$script" | sed '1d;$d' | tr ' ' '\n' | sed '/^$/d')
[ ${#all[@]} -gt 10 ] || { echo "could not read the package list of $script"; exit 1; }

mkdir "$work/bin"
# dpkg-query -W -f=FORMAT PKG...: lists the packages dpkg knows and, like the
# real one, ends with status 1 when one of them was never installed.
cat >"$work/bin/dpkg-query" <<'STUB'
#!/usr/bin/env bash
status=0
for a in "$@"; do
  case "$a" in -W|-f=*) continue ;; esac
  if grep -qxF "$a" "$FAKE_DIR/installed"; then
    echo "installed $a"
  elif grep -qxF "$a" "$FAKE_DIR/known"; then
    echo "config-files $a"
  else
    echo "dpkg-query: no packages found matching $a" >&2
    status=1
  fi
done
exit $status
STUB
# apt-get: records each call; fails when asked to.
cat >"$work/bin/apt-get" <<'STUB'
#!/usr/bin/env bash
echo "$*" >>"$FAKE_DIR/apt-calls"
if [ "${FAKE_APT_FAIL:-}" = "$1" ]; then echo "E: stand-in failure" >&2; exit 100; fi
exit 0
STUB
chmod +x "$work/bin/dpkg-query" "$work/bin/apt-get"

passed=0
failed=0
check() { # description, condition result
  if [ "$2" = 0 ]; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: $1"; fi
}

# run NAME INSTALLED KNOWN APT_FAIL: runs the script in a fresh folder.
run() {
  export FAKE_DIR="$work/$1"
  mkdir -p "$FAKE_DIR"
  printf '%s\n' $2 >"$FAKE_DIR/installed"
  printf '%s\n' $3 >"$FAKE_DIR/known"
  : >"$FAKE_DIR/apt-calls"
  FAKE_APT_FAIL=$4 PATH="$work/bin:$PATH" bash "$script" >"$FAKE_DIR/out" 2>&1
  rc=$?
}
install_call() { grep '^install ' "$FAKE_DIR/apt-calls"; }

# Nothing installed: every package is asked for, after an update.
run bare "" "" ""
check "bare: exit 0" $([ $rc = 0 ]; echo $?)
check "bare: apt-get update first" $([ "$(head -1 "$FAKE_DIR/apt-calls")" = update ]; echo $?)
check "bare: every package installed" \
  $([ "$(install_call)" = "install -y --no-install-recommends ${all[*]}" ]; echo $?)
check "bare: names what it installs" $(grep -q "${all[0]}" "$FAKE_DIR/out"; echo $?)

# Some installed, one of the missing ones never known to dpkg, another left
# as configuration files only: exactly those two are asked for.
some=("${all[@]}")
unknown=${all[3]}
leftover=${all[5]}
unset 'some[3]' 'some[5]'
run some "${some[*]}" "$leftover" ""
check "some: exit 0" $([ $rc = 0 ]; echo $?)
check "some: only the missing ones" \
  $([ "$(install_call)" = "install -y --no-install-recommends $unknown $leftover" ]; echo $?)
check "some: says which" $(grep -q "$unknown $leftover" "$FAKE_DIR/out"; echo $?)

# All installed: quick, silent, no apt-get at all.
run ready "${all[*]}" "" ""
check "ready: exit 0" $([ $rc = 0 ]; echo $?)
check "ready: no apt-get call" $([ ! -s "$FAKE_DIR/apt-calls" ]; echo $?)
check "ready: prints nothing" $([ ! -s "$FAKE_DIR/out" ]; echo $?)

# apt-get failing, at the update and at the install: a non-zero status and a
# message that says what failed.
for step in update install; do
  run "fail-$step" "" "" "$step"
  check "fail-$step: non-zero exit" $([ $rc != 0 ]; echo $?)
  check "fail-$step: says what failed" $(grep -q "apt-get $step\|no se pudieron instalar" "$FAKE_DIR/out"; echo $?)
done
[ "$failed" = 0 ] || for d in "$work"/*/; do [ -f "$d/out" ] && { echo "--- $d"; cat "$d/out"; }; done

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
