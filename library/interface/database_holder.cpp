#include "library/interface/database_holder.h"

Database1095App DatabaseHolder1095::appDatabase;
