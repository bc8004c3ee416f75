# shellcheck shell=bash
# Sourced by the start-up benchmarks (startup.sh, windows-startup.sh): how a
# program is timed from its start to its window's map and its peak memory
# read, the rounds in which the wizard and its floors start by turns, the
# medians of the rounds' ratios and differences, and the table of the rounds.
# What differs between the systems (building, starting, checking the process,
# closing, the libraries mapped) comes from the caller:
#
#   startup_work        a scratch folder, the caller's to make and remove
#   startup_map_watch   the map_watch program
#   startup_timeout     seconds to wait for a window (default 30)
#   startup_check PID COMMAND...    optional: fails when PID is not the program
#   startup_stop PID WINDOW TITLE   optional: ends it (default: kill)
#   startup_libraries PID           the libraries mapped into PID, one a line
#
# Then startup_program once for the wizard and once for each floor, and
# startup_rounds. Every time is measured alike, so a floor and the wizard differ
# only in what they do themselves.

startup_work=
startup_map_watch=
startup_timeout=30
startup_labels=()
startup_titles=()
# The command words of every program, one after the other: bash has no
# arrays of arrays.
startup_words=()
startup_first=()
startup_count=()

startup_fail() {
    echo "$(basename "$0"): $*" >&2
    exit 1
}

startup_stop() { # PID WINDOW TITLE
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

startup_check() { # PID COMMAND...
    :
}

# startup_program LABEL TITLE COMMAND...: LABEL heads its columns, TITLE is
# the name of the window it shows. The first one is the wizard, the others
# the floors it is measured against.
startup_program() {
    startup_labels+=("$1")
    startup_titles+=("$2")
    shift 2
    startup_first+=("${#startup_words[@]}")
    startup_count+=("$#")
    startup_words+=("$@")
}

# startup_measure INDEX: prints "milliseconds peak-kB width height" of one start
# of that program, and leaves the libraries it mapped in
# $startup_work/libraries.INDEX.
startup_measure() {
    local index=$1
    local title=${startup_titles[index]}
    local command=("${startup_words[@]:startup_first[index]:startup_count[index]}")
    local start mapped width height window pid hwm
    timeout "$startup_timeout" "$startup_map_watch" --details "$title" >"$startup_work/map" &
    local watch=$!
    until grep -q '^ready$' "$startup_work/map" 2>/dev/null; do
        kill -0 "$watch" 2>/dev/null || startup_fail "map_watch did not start"
        sleep 0.005
    done
    start=$(date +%s%N)
    "${command[@]}" >/dev/null 2>&1 </dev/null &
    pid=$!
    if ! wait "$watch"; then
        kill "$pid" 2>/dev/null || true
        startup_fail "no window named $title appeared"
    fi
    read -r mapped width height window < <(tail -n 1 "$startup_work/map")
    startup_check "$pid" "${command[@]}"
    sleep 0.3 # let it finish painting before its peak is read
    hwm=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
    startup_libraries "$pid" >"$startup_work/libraries.$index"
    startup_stop "$pid" "$window" "$title"
    awk -v a="$start" -v b="$mapped" -v m="$hwm" -v w="$width" -v h="$height" \
        'BEGIN {printf "%.1f %d %d %d\n", (b - a) / 1e6, m, w, h}'
}

startup_median() { # FILE COLUMN
    sort -g -k"$2" "$1" | awk -v k="$2" '{a[NR]=$k} END {print a[int((NR+1)/2)]}'
}

# One start of each program, not counted.
startup_warm_up() {
    local index
    for index in "${!startup_titles[@]}"; do
        startup_measure "$index" >/dev/null
    done
}

# startup_rounds ROUNDS: each round starts every program once, in the order
# given in odd rounds and the other way round in even ones, so that a drift of
# the machine's load weighs on all alike; a line of the table for each round:
# every program's time and memory, then the wizard's ratio of time and memory
# more than each floor.
startup_rounds() {
    local rounds=$1
    local programs=${#startup_titles[@]}
    local round index order times ratios
    : >"$startup_work/rounds"
    for index in "${!startup_titles[@]}"; do
        : >"$startup_work/times.$index"
    done
    printf '%5s ' round
    for index in "${!startup_titles[@]}"; do
        printf ' %-20s' "${startup_labels[index]} ms / kB"
    done
    for ((index = 1; index < programs; index++)); do
        printf ' %6s %9s' ratio "kB more"
    done
    echo
    for round in $(seq "$rounds"); do
        if [ $((round % 2)) -eq 1 ]; then
            order=$(seq 0 $((programs - 1)))
        else
            order=$(seq $((programs - 1)) -1 0)
        fi
        for index in $order; do
            startup_measure "$index" >>"$startup_work/times.$index"
        done
        times=()
        for index in "${!startup_titles[@]}"; do
            times+=("$(tail -n 1 "$startup_work/times.$index")")
        done
        ratios=$(printf '%s\n' "${times[@]}" | awk '
            NR == 1 {t = $1; m = $2; next}
            {printf "%s%.4f %d", (NR > 2 ? " " : ""), t / $1, m - $2}
            END {print ""}')
        echo "$ratios" >>"$startup_work/rounds"
        printf '%5d ' "$round"
        printf '%s\n' "${times[@]}" | awk '{printf " %7.1f / %-10d", $1, $2}'
        # shellcheck disable=SC2086 # the ratios and differences, one a word
        printf ' %6.3f %9d' $ratios
        echo
    done
}

# The medians once the rounds are done. PROGRAM and FLOOR are indexes in the
# order the programs were given, the wizard 0 and its floors from 1.
startup_time() { startup_median "$startup_work/times.$1" 1; }   # PROGRAM
startup_memory() { startup_median "$startup_work/times.$1" 2; } # PROGRAM
startup_ratio() { startup_median "$startup_work/rounds" $((2 * $1 - 1)); } # FLOOR
startup_more() { startup_median "$startup_work/rounds" $((2 * $1)); }      # FLOOR

# The sizes of the windows mapped, one a line.
startup_sizes() {
    local index
    for index in "${!startup_titles[@]}"; do
        awk '{print $3 "x" $4}' "$startup_work/times.$index"
    done | sort -u
}

# The names of the libraries the wizard mapped beyond a floor's, on one line.
startup_libraries_beyond() { # FLOOR
    comm -23 <(xargs -r -n1 basename <"$startup_work/libraries.0" | sort -u) \
        <(xargs -r -n1 basename <"$startup_work/libraries.$1" | sort -u) | xargs
}
