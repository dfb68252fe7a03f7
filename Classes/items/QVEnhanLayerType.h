// What the enhancement result presentation shows.
#pragma once

enum QVEnhanLayerType {
    QVEnhanLayerTypeSuccess = 0,
    QVEnhanLayerTypeFailure = 1,
};
