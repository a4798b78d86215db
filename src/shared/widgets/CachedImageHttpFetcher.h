#pragma once

#include "shared/widgets/CachedImageProvider.h"

// The image provider's downloads over the app's HTTP client: one client for all images, created
// on (and used from) the calling thread. Any status but 2xx, or no answer, is a failed image.
[[nodiscard]] CachedImageProvider::Fetcher cachedImageHttpFetcher();
