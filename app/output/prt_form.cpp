#include "app/output/prt_form.h"

void PrtForm::PrintField(const std::string& /*text*/, int /*entry*/) {}
