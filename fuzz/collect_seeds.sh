#!/bin/sh
# Collects the fuzz targets' seed corpora: small files of the generated asset tree that each
# target's parser reads in the game, and the hand-written seeds of fuzz/seeds/ (formats the
# tree has none of: settings, remote values, the promotion text, recordings, room messages).
#   collect_seeds.sh ASSET_DIR HAND_SEEDS_DIR OUT_DIR
# OUT_DIR/<target>/ is made afresh; files above 64 KiB are left out, as a fuzzer run on them
# is slow and finds nothing a smaller file would not.
set -eu
assets=$1
hand=$2
out=$3
max_kib=64

rm -rf "$out"
mkdir -p "$out"

# take TARGET FIND-ARGS...: copies the asset tree's files matching FIND-ARGS, named by their
# path inside the tree.
take() {
  target=$1
  shift
  mkdir -p "$out/$target"
  [ -d "$assets" ] || return 0
  (cd "$assets" && find . -type f -size -"$max_kib"k "$@") | while read -r f; do
    name=$(printf '%s' "${f#./}" | tr '/' '_')
    cp "$assets/$f" "$out/$target/$name"
  done
}

take template -name '*.json' -not -path './Settings/*'
take piece_list -path './MapsTXT/*.txt'
take route_path -path './RoutePaths/*'
take settings -path './Settings/*.json'
take mesh -name '*.mesh' -size -16k
take web_picture -name '*.png' -size -16k
for t in room_message remote_config remote_config_state promotion recording; do
  mkdir -p "$out/$t"
done

for d in "$hand"/*/; do
  t=$(basename "$d")
  mkdir -p "$out/$t"
  cp "$d"* "$out/$t/" 2>/dev/null || true
done

for d in "$out"/*/; do
  echo "$(basename "$d"): $(find "$d" -type f | wc -l) seeds"
done
