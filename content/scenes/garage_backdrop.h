#pragma once
// TEMPORARY until the garage branch lands.
#include <vector>

#include "content/content_writer.h"
#include "engine/assets/json.h"

namespace content::scenes {
std::vector<engine::Json> GarageBackdrop(ContentWriter& out);
}
