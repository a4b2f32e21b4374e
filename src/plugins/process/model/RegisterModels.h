#pragma once

namespace plugin::process {

// The operation models as QML types of "plugin.process" 1.0.
void RegisterOperationModels();

} // namespace plugin::process
