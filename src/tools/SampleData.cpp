#include "tools/SampleData.h"
