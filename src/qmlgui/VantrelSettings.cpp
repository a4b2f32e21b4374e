#include "qmlgui/VantrelSettings.h"

VantrelSettings::~VantrelSettings() = default;
