// The claim moved to the hub library so that every subsystem can hold one.
#pragma once
#include "hub/HubBusyClaim.h"
