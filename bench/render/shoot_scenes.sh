#!/usr/bin/env bash
# A screenshot of every scene, still and with the bot playing, into a folder, for
# compare_pictures.py to set beside another build's:
#   bench/render/shoot_scenes.sh TENNIS OUT_DIR
set -euo pipefail
tennis=$1
out=$2
mkdir -p "$out"
export SDL_VIDEODRIVER=offscreen
shot() { "$tennis" screenshot --seed 1 --out "$out/$1.png" "${@:2}" >/dev/null; }
for scene in "Match" "Bonus" "Dance scene" "Player shop"; do shot "${scene// /_}" --scene "$scene" --frames 90; done
shot Match_5 --scene Match --frames 5
shot Match_bot400 --scene Match --frames 400 --bot
shot Match_bot900 --scene Match --frames 900 --bot
shot Bonus_bot --scene Bonus --frames 300 --bot
shot Dance_bot --scene "Dance scene" --frames 300 --bot
shot Shop_bot --scene "Player shop" --frames 120 --bot
