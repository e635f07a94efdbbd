#!/bin/sh
# One week of the autoplay sweep: the bot reaches the feedback screen (exit 0; a stuck bot or a
# sanitizer report is not), every action line is whole, and the week names its badges and
# its ending.   sweep-week.sh WEEKWISE SEED FOLDER
set -u
bin=$1 seed=$2 dir=$3
rm -rf "$dir" && mkdir -p "$dir"
"$bin" --headless --autoplay --seed "$seed" --data-dir "$dir/data" > "$dir/week.txt" 2> "$dir/log.txt"
code=$?
fail() { tail -n 30 "$dir/week.txt"; tail -n 20 "$dir/log.txt"; echo "seed $seed: $1"; exit 1; }
[ $code -eq 0 ] || fail "exit status $code"
rows=$(grep -Ec '^(Sun|Mon|Tue|Wed|Thu|Fri|Sat) ' "$dir/week.txt")
whole=$(grep -Ec '^(Sun|Mon|Tue|Wed|Thu|Fri|Sat) [0-9]{2}:[0-9]{2} [^ ]+ +.+ \$-?[0-9]+ Emp=[0-9]+ App=[0-9]+ Pun=[0-9]+ Soc=[0-9]+ Com=[0-9]+ Hea=[0-9]+$' "$dir/week.txt")
[ "$rows" -gt 0 ] || fail "no action lines"
[ "$rows" -eq "$whole" ] || fail "$((rows - whole)) of $rows action lines are not whole"
grep -Eq '^badges: (none|(bronze|silver|gold)( (bronze|silver|gold))*)$' "$dir/week.txt" || fail "no badges line"
tail -n 1 "$dir/week.txt" | grep -Eq '^ending: (concert|missed-concert|fired)$' || fail "the last line is not the ending"
echo "seed $seed: $rows actions, $(tail -n 1 "$dir/week.txt")"
