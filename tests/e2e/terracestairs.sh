#!/usr/bin/env bash
# Up the stairs onto the terrace in the yard's north-west as a player does, every leg a run by
# the Up key that a wall ends, so where he stands does not hang on how long a key was held: right
# after Begin he faces down the path; a quarter turn to the right by the mouse faces him west,
# and a run there takes him up the steps along the terrace's east face, across the terrace and up
# the deck's steps until the yard's west wall stops him; a quarter right again, and a run north
# takes him onto the deck and across it to the yard's north wall, which stops him.
source "$GAME_E2E_LIB"
source "$(dirname "${BASH_SOURCE[0]}")/player.bash"

# The terrace's and the deck's grey stone; the yard's red brick walls and its grass.
stone="abs(r-g)<0.06&&abs(g-b)<0.06"
brick="r>g+0.12&&r>b+0.12"
grass="g>r+0.1&&g>b+0.1&&g>0.35"

# uptop FILE: the view a step back from the yard's north-west corner up on the deck, 300 above
# the yard: the deck's grey stone under him, the yard's brick walls rising round him, no grass
# anywhere below the middle of the view. On the ground the yard's grass lies under him, and on
# the terrace the deck's stone face stands before him.
uptop() {
  e2e_atleast 0.002 "$(e2e_fraction "$1" 0 300 800 300 "$grass")" &&
    play_shows "$1" 480 530 250 50 "$stone" 0.5 && play_shows "$1" 0 150 800 250 "$brick" 0.6
}

e2e_tmpdir
play_begin
play_waitstill facingpath

# The camera turns with a mouse turn, so no still view is waited for after one: facing west at the
# start, a brazier's flicker lies where stillness is judged.
# West up the terrace's steps and the deck's: the yard's west wall fills the view left of him.
play_mouseturn right
play_runto westwall play_shows 40 100 240 300 "$brick" 0.7

# North onto the deck, until the yard's north wall stops him on it: brick fills the view left of
# him under the HUD (whose lines' backing grows and shrinks with the words they say).
play_mouseturn right
play_runto deckface play_shows 0 100 340 200 "$brick" 0.7
e2e_waithero deckface.png

# A step back from the corner: the view from up on the deck.
play_hold 0.8 Down
play_waitstill overdeck
uptop overdeck.png || e2e_fail "not up on the deck: $(e2e_fraction overdeck.png 0 300 800 300 "$grass") grass below the" \
  "middle, $(e2e_fraction overdeck.png 480 530 250 50 "$stone") stone under him, $(e2e_fraction overdeck.png 0 150 800 250 "$brick") brick round him"
play_noerrors
play_exit
echo "terracestairs e2e passed"
