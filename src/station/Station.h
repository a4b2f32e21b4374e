#pragma once

// The station library in one include: lifecycle, paths, URIs, library
// archives and the station element.
#include "station/Library.h"
#include "station/Manager.h"
#include "station/StationData.h"
#include "station/StationLogger.h"
#include "station/Uri.h"
