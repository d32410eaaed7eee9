/*
 * Defines the out-of-line destructor, and an isValid that accepts every record.
 */
#include "library/records/recipient_gen_info.h"

RecipientGENInfo::~RecipientGENInfo() = default;

bool RecipientGENInfo::isValid() const
{
    return true;
}
