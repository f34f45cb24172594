#include "runctl/in_process_locks.h"
