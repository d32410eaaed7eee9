#include "app/employers/employer_globals.h"

unsigned char employerModified = 0;
unsigned char employerRedMarking = 0;
int employerUpdateEnabled = -1;
int aleLine19State = 0;
int aleLine21State = 0;
lw::AleEmployerValidity fieldValidity = [] {
    lw::AleEmployerValidity bytes;
    bytes.fill(1);
    return bytes;
}();
unsigned char genEmployerModified = 0;
