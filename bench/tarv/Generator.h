#pragma once

#include "platform/core/Result.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace bench {

// How many rows of each table a generated database holds for `policies` policies: three machine
// links per policy and one machine for every five policies.
struct Sizes {
    std::size_t policies = 0;
    std::size_t machines = 0;
    std::size_t links = 0;
    static constexpr std::size_t brokers = 200;
    static constexpr std::size_t companies = 50;
    static constexpr std::size_t types = 12;

    static Sizes of(std::size_t policies) { return {policies, policies / 5, policies * 3}; }
};

// The values the generator gives: the policy number of policy i, broker b, and so on. The benchmarks
// pick their locator and range values from these.
std::string policyNumber(std::size_t i);
std::string brokerCode(std::size_t b);
std::string companyCode(std::size_t c);
std::string typeCode(std::size_t t);
std::string machineNumber(std::size_t m);
std::int64_t expiryDate(std::size_t i); // yyyymmdd
std::int64_t startDate(std::size_t i);

// A SQLite file holding the generated tables, made on first use and kept in `folder`.
platform::Result<std::string> sqliteDatabase(const std::string& folder, std::size_t policies);

// A schema on the PostgreSQL server at `server` holding the generated tables, made on first use and
// kept there; returns the URL that reaches it.
platform::Result<std::string> postgresDatabase(const std::string& server, std::size_t policies);

} // namespace bench
