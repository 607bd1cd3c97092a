#include "model/MaxValues.h"
