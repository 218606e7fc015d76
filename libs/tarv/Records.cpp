/*
 * Gives each thread its own zero-filled record buffers, so texts start empty until something fills
 * them.
 */
#include "libs/tarv/Records.h"

thread_local TARV::POLRecord POL{};
thread_local TARV::TPZRecord TPZ{};
thread_local TARV::INDRecord IND{};
thread_local TARV::PINRecord PIN{};
thread_local TARV::PMQRecord PMQ{};
thread_local TARV::MAQRecord MAQ{};
thread_local TARV::CRRRecord CRR{};
thread_local TARV::CSGRecord CSG{};
thread_local TARV::PRORecord PRO{};
