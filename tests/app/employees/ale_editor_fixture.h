#pragma once
// The Form 1095-C editor on the shared employee-editor fixture.

#include "employee_editor_fixture.h"

namespace lw::test {

class AleEditorTest : public EmployeeEditorTest<AleEditor> {};

inline void TypeValidEmployee(RecipientALEFrame& frame)
{
    AleEditor::TypeValidEmployee(frame);
}

inline QString EditorPng(const QString& name)
{
    return PngPath(AleEditor::kPngGroup, name);
}

} // namespace lw::test
