#!/usr/bin/env bash
# Exploratory fuzzing: each target runs FUZZ_SECONDS (default 120) from a random seed over its
# committed seeds and a corpus kept between runs. Inputs that fail are left beside the corpus as
# crash-*, leak-* or timeout-* files: commit them as seeds together with the fix.
#   explore.sh <bin folder> <seeds folder> <corpus folder> <target>...
set -u
bin=$1 seeds=$2 corpus=$3
shift 3
seconds=${FUZZ_SECONDS:-120}
failed=()
for target in "$@"; do
    mkdir -p "$corpus/$target"
    echo "== $target: $seconds s"
    if ! "$bin/$target" -max_total_time="$seconds" -rss_limit_mb=4096 \
        -artifact_prefix="$corpus/$target-" "$corpus/$target" "$seeds/$target"; then
        failed+=("$target")
    fi
done
if [ ${#failed[@]} -ne 0 ]; then
    echo "Failing targets: ${failed[*]} (inputs in $corpus)"
    exit 1
fi
