/*
 * Answers the open company database's content stamp through lw::facade::Guarded, which is also
 * given a default-constructed stamp.
 */
#include "library/interface/content_stamp.h"

#include "library/interface/facade_call.h"

CompanyContentStamp GetCompanyContentStamp()
{
    return lw::facade::Guarded(CompanyContentStamp(), [] { return lw::facade::Company().contentStamp(); });
}
