#pragma once
// The three teaching calculators, as the Tutorials menu opens them.
#include "tutors/BuffTutor.h"
#include "tutors/TitrationTutors.h"
