// Anchors the support library (header-only helpers otherwise).
#include "support/TestText.h"
