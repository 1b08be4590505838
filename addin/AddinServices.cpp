/*
 * Empty bodies for three add-in functions; calling them changes nothing.
 */
#include "addin/AddinServices.h"

void DuctrelInput::PasteConcInGrid() {}
void DuctrelInput::ClearConcGrid() {}

void Addin_Start() {}
