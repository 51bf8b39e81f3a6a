#include "bench/benchdialogs.h"
