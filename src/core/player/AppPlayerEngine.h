#pragma once

// Which engine a caller asks the player factory for; both are served by the embedded engine.
enum class AppPlayerEngine { mpv, exoPlayer };
