#!/bin/sh
# A private print scheduler for the print tests: its own configuration, spool and socket
# under one folder, and one queue, "coursepdf", the default, whose back-end keeps every job
# as a PDF file of its own (jobs/job-<id>.pdf). The system's scheduler is never touched.
#
#   print-spooler.sh start DIR   starts it (root or not) and prints the socket's path
#   print-spooler.sh stop DIR    stops what start started and removes DIR
#
# Tests find it through CUPS_SERVER=DIR/cups.sock and COURSE_PRINT_JOBS=DIR/jobs.
set -eu
. "$(dirname "$0")/lib/usage.sh"
usage_on_help "$0" "$@"

cmd=${1:-}
dir=${2:-}
if [ -z "$cmd" ] || [ -z "$dir" ]; then
    echo "usage: $0 start|stop DIR" >&2
    exit 2
fi

case "$cmd" in
stop)
    if [ -f "$dir/cupsd.pid" ]; then
        pid=$(cat "$dir/cupsd.pid")
        kill "$pid" 2>/dev/null || true
        i=0
        while kill -0 "$pid" 2>/dev/null && [ $i -lt 50 ]; do
            sleep 0.1
            i=$((i + 1))
        done
    fi
    rm -rf "$dir"
    exit 0
    ;;
start) ;;
*)
    echo "usage: $0 start|stop DIR" >&2
    exit 2
    ;;
esac

cupsd=$(command -v cupsd || echo /usr/sbin/cupsd)
lpadmin=$(command -v lpadmin || echo /usr/sbin/lpadmin)
if [ ! -x "$cupsd" ] || [ ! -x "$lpadmin" ]; then
    echo "print-spooler: cupsd or lpadmin missing (scripts/install-deps.sh installs them)" >&2
    exit 1
fi

mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
mkdir -p "$dir/etc/ppd" "$dir/spool/tmp" "$dir/cache" "$dir/state" "$dir/log" "$dir/jobs" \
    "$dir/bin"
# The scheduler's programs are the system's, beside our own back-end.
for d in cgi-bin daemon driver filter monitor notifier; do
    [ -e /usr/lib/cups/$d ] && ln -sfn /usr/lib/cups/$d "$dir/bin/$d"
done
mkdir -p "$dir/bin/backend"
cat >"$dir/bin/backend/coursepdf" <<'BACKEND'
#!/bin/sh
# coursepdf:/folder - each job's data (the PDF the program sent) into a file of its own,
# job-<id>-<title>.pdf (the title's letters, digits, "-" and "_" only).
if [ $# -eq 0 ]; then
    echo 'file coursepdf "Course PDF" "PDF files for tests"'
    exit 0
fi
umask 022
out=${DEVICE_URI#coursepdf:}
title=$(printf '%s' "$3" | tr -c 'A-Za-z0-9_-' '_' | cut -c1-80)
tmp="$out/.job-$1.part"
if [ $# -ge 6 ]; then cat "$6" >"$tmp"; else cat >"$tmp"; fi || exit 1
mv "$tmp" "$out/job-$1-$title.pdf"
BACKEND
chmod 0755 "$dir/bin/backend/coursepdf"

if [ "$(id -u)" -eq 0 ]; then
    user=lp
    group=lp
    sysgroup=root
    # Jobs run as lp; they write the PDFs, the tests read and remove them.
    chmod 0777 "$dir/jobs"
    chmod 0755 "$dir" "$dir/bin" "$dir/bin/backend"
    chown -R root:lp "$dir/spool" && chmod 0710 "$dir/spool" && chmod 1770 "$dir/spool/tmp"
else
    user=$(id -un)
    group=$(id -gn)
    sysgroup=$group
fi

cat >"$dir/etc/cups-files.conf" <<CONF
ServerRoot $dir/etc
ServerBin $dir/bin
DataDir /usr/share/cups
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
User $user
Group $group
SystemGroup $sysgroup
FileDevice No
Sandboxing Relaxed
CONF
cat >"$dir/etc/cupsd.conf" <<CONF
Listen $dir/cups.sock
WebInterface No
Browsing No
LogLevel warn
MaxJobs 0
PreserveJobHistory Yes
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess default
  JobPrivateValues default
  SubscriptionPrivateAccess default
  SubscriptionPrivateValues default
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF

"$cupsd" -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" >"$dir/log/cupsd.out" 2>&1 &
echo $! >"$dir/cupsd.pid"
i=0
while [ ! -S "$dir/cups.sock" ]; do
    if [ $i -ge 100 ] || ! kill -0 "$(cat "$dir/cupsd.pid")" 2>/dev/null; then
        echo "print-spooler: the scheduler did not start:" >&2
        cat "$dir/log/cupsd.out" "$dir/log/error_log" >&2 2>/dev/null || true
        exit 1
    fi
    sleep 0.1
    i=$((i + 1))
done
export CUPS_SERVER="$dir/cups.sock"
# A raw queue: the PDF the program sends is what lands on "paper".
"$lpadmin" -p coursepdf -E -v "coursepdf:$dir/jobs" -m raw 2>/dev/null
"$lpadmin" -d coursepdf
echo "$dir/cups.sock"
