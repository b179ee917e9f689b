#!/bin/sh
# Installs the Debian package with apt, runs every example of the README and
# the manual page against the installed /usr/bin/valdren, checks that man
# finds the page, then removes the package and checks that nothing of it
# stays. Needs root, and changes the machine: CI runs it, the tests don't.
# Usage: check_debian_package.sh PACKAGE.deb README.md valdren.1
set -eu
package=$(realpath "$1")
here=$(dirname "$0")
files=$(dpkg-deb -c "$package" | awk '{ print substr($6, 2) }' | grep -v '/$')

apt-get install -y "$package"
test -x /usr/bin/valdren || { echo "no /usr/bin/valdren"; exit 1; }
test "$(man -w valdren)" = /usr/share/man/man1/valdren.1.gz || { echo "man doesn't find the page"; exit 1; }
python3 "$here/check_documents.py" /usr/bin/valdren "$2" "$3"

apt-get remove -y --purge valdren
if dpkg-query -W valdren >/dev/null 2>&1; then
  echo "dpkg still knows valdren"
  exit 1
fi
for file in $files /usr/share/doc/valdren; do
  if [ -e "$file" ]; then
    echo "$file stays after the package is removed"
    exit 1
  fi
done
echo "The Debian package installs, runs, and leaves nothing behind"
