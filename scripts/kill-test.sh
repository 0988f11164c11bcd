#!/usr/bin/env bash
# Kills the headless autoplay with SIGKILL at random moments and checks the store after each kill.
#   scripts/kill-test.sh [KILLS] [EXE]
# Every third round first damages prefs.db (garbage over it), so some kills land mid-repair.
# Counts: corrupt = the store fails PRAGMA quick_check after the next start; lost = a key the store
# held before the round is gone, or the cash is below what the newest good copy held less the
# tolls of one route (2 x 50). Needs the sqlite3 command.
set -u
kills=${1:-1000}
exe=${2:-build/release/app/citybus}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dir=$work/data
cash() { sqlite3 "$1" "SELECT value FROM prefs WHERE key = 'TotalCash'" 2>/dev/null; }
keys() { sqlite3 "$1" "SELECT key FROM prefs ORDER BY key" 2>/dev/null; }

"$exe" --headless --autoplay --fast --data-dir "$dir" >/dev/null 2>&1
corrupt=0 lost=0 damaged=0
for ((round = 1; round <= kills; round++)); do
    if ((round % 3 == 0)); then
        # The newest good copy is what a repair can bring back.
        before=$(cash "$dir/prefs.db.bak1")
        [[ -n $before ]] || before=$(cash "$dir/prefs.db")
        beforeKeys=$(keys "$dir/prefs.db.bak1")
        head -c 8192 /dev/urandom >"$dir/prefs.db"
        rm -f "$dir/prefs.db-wal" "$dir/prefs.db-shm"
        damaged=$((damaged + 1))
        delay=$((RANDOM % 60))
    else
        before=$(cash "$dir/prefs.db")
        beforeKeys=$(keys "$dir/prefs.db")
        delay=$((RANDOM % 400))
    fi
    "$exe" --headless --autoplay --fast --data-dir "$dir" >/dev/null 2>&1 &
    pid=$!
    sleep "$(printf '0.%03d' "$delay")"
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    # The next start repairs what the kill left, as a player's would.
    "$exe" --headless --frames 1 --data-dir "$dir" >/dev/null 2>&1
    if [[ $(sqlite3 "$dir/prefs.db" "PRAGMA quick_check" 2>&1) != ok ]]; then
        corrupt=$((corrupt + 1))
        echo "round $round: corrupt store" >&2
        continue
    fi
    after=$(cash "$dir/prefs.db")
    afterKeys=$(keys "$dir/prefs.db")
    missing=$(comm -23 <(echo "$beforeKeys") <(echo "$afterKeys") | grep -c .)
    if ((missing > 0)) || [[ -z $after ]] || ((after < ${before:-0} - 100)); then
        lost=$((lost + 1))
        echo "round $round: lost (cash ${before:-none} -> ${after:-none}, $missing keys gone)" >&2
    fi
done
echo "kills $kills (of them $damaged after damaging the store), corrupt $corrupt, lost $lost, final cash $(cash "$dir/prefs.db")"
((corrupt == 0 && lost == 0))
