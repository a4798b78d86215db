#!/usr/bin/env bash
# Favourites and search as a user meets them: mark a live channel as favourite in Live TV, open
# Favorites from home and play it, then search a movie from home's search button and open its
# details.
source "$(dirname "$0")/lib/lumora.sh"
run_in_xvfb "$@"
e2e_init "$1" favsearch

start_provider_sim --live 12 --movies 1 --series 1
# A first run creates the store; then the catalogue goes in, with one movie to search for.
seed_sim_live_store >/dev/null
sql "INSERT INTO channels (playlist_id, name, stream_url, group_title, stream_type)
     SELECT id, 'Quokka Expedition', '$SIM_URL/movie/user/pass/1.mp4', 'Nature', 'movie'
     FROM playlists" >/dev/null

: >"$E2E_LOG"
start_lumora --windowed
wait_for_log '\[Router\] go /$' 15
sleep 1

# Live TV: the first category, its first channel, then its heart.
press Return
wait_for_log '\[Router\] push /live-tv' 5
sleep 1.5
press Return
sleep 1
press Right Return
sleep 0.8
favourite=$(sql "SELECT name FROM channels WHERE is_favorite = 1")
[ -n "$favourite" ] || fail "no channel was marked as favourite"
mark=$(log_lines)
press Escape
wait_for_log_after "$mark" '\[Router\] pop /live-tv' 5
sleep 1

# Home: the Favorites tile of the quick-access column, below the tiles.
mark=$(log_lines)
press Down Return
wait_for_log_after "$mark" '\[Router\] push /favorites' 5
wait_for_log_after "$mark" '\[Favorites\] loaded: 0 movies, 0 series, 1 live' 5
sleep 0.8
shot favorites
assert_not_black favorites
assert_has_accent favorites
mark=$(log_lines)
press Down Return
# Live TV's own full screen on the channel; Back returns to the favourites.
wait_for_log_after "$mark" '\[Router\] push /live-tv' 5
wait_for_log_after "$mark" 'full screen: on overlay: shown' 5
sleep 1
mark=$(log_lines)
press Escape
wait_for_log_after "$mark" '\[Router\] pop /live-tv' 5
mark=$(log_lines)
press Escape
wait_for_log_after "$mark" '\[Router\] pop /favorites' 5
sleep 1

# Search: up to the header's search button, type, open the movie.
mark=$(log_lines)
press Up Up Right Return
wait_for_log_after "$mark" '\[Router\] push /search' 5
sleep 1
xdotool type --delay 80 "quokka"
wait_for_log_after "$mark" '\[Search\] results: 1 movies, 0 series, 0 live' 5
sleep 0.5
shot search
assert_not_black search
mark=$(log_lines)
press Down Down Return
wait_for_log_after "$mark" '\[Router\] push /movie-details' 5
sleep 0.8
shot details
kill -0 "$E2E_PID" || fail "Lumora exited"
echo "PASS"
