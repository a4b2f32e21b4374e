/*
 * Gives the settings class's destructor and moc code their home.
 */
#include "qmlgui/VantrelSettings.h"

VantrelSettings::~VantrelSettings() = default;

#include "moc_VantrelSettings.cpp"
