#include "bus/PlayerController.h"
