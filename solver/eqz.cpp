#include "solver/eqz.h"

extern "C" void NEWDLLEQZ(int32_t*, double*, int32_t*, double*, int32_t*, int32_t*, int32_t*, int32_t*,
                          int32_t*, int32_t*, double*, double*, double*, double*, double*, int32_t*,
                          int32_t*, int32_t* noDomPoints, double*)
{
    if (noDomPoints)
        *noDomPoints = 0;
}
