#include "benchdialogs.h"
