/*
 * Stores the recovery question and answer on a controller for a logged-in role that has the right
 * to set them. The visit collects both arguments, checks their content and length, and sends them
 * only if the operation is still offered. Failures gather in one result instead of ending the
 * visit early, so that the answer is taken out of the arguments and its copy wiped whatever goes
 * wrong.
 */
#include "operations/encryption/logins/WriteSetEncryptionRecoveryParams.h"

#include "common/text/Conversion.h"
#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/encryption/arguments/EncryptionCapability.h"
#include "operations/encryption/arguments/EncryptionSetupVocabulary.h"
#include "operations/encryption/arguments/EncryptionVisitChecks.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/encryption/Encryption.h"
#include "schema/filters/FilterChain.h"
#include "schema/encryption/FilterEncryptionCheckControllerOneButtonMode.h"
#include "schema/encryption/FilterEncryptionStatus.h"

#include <algorithm>

namespace Operations {

namespace {

using DevicePtr = Common::shared_ptr<Core::Device>;
namespace Ret = Interface::KAVUMod::OperationReturn;
namespace Setup = Interface::ConfigMod::EncryptionSetup;

constexpr const char* Question = Interface::StorageMod::ArrayController::ATTR_NAME_ENCRYPTION_RECOVERY_QUESTION;
constexpr const char* Answer = Setup::ATTR_NAME_ENCRYPTION_RECOVERY_ANSWER;

// The widths of the question's and the answer's fields.
constexpr std::size_t QuestionMinimum = 16, QuestionMaximum = 256;
// The capability repeats these limits and the question's as text, so a change here must be made
// there too.
constexpr std::size_t AnswerMinimum = 16, AnswerMaximum = 64;

// Both ends are included: for a minimum of 16, a text of 16 bytes passes and one of 15 does not.
// The size counts bytes, so a multi-byte character counts more than once.
bool within(const std::string& text, std::size_t minimum, std::size_t maximum)
{
    return text.size() >= minimum && text.size() <= maximum;
}

// Nothing but white space and zero bytes, what trimming would leave empty:
// read in place, so that no copy of the answer is made.
bool blank(const std::string& text)
{
    // An empty text also counts as blank, since all_of is true for an empty range.
    return std::all_of(text.begin(), text.end(), Common::IsTrimmable);
}

class WriteSetEncryptionRecoveryParamsFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(DevicePtr device) const override
    {
        if (!device)
            return Core::FilterReturn();
        FilterChain chain(device);
        // The right is asked after the login filter because it belongs to the role that is logged
        // in.
        chain.apply(FilterEncryptionCheckControllerOneButtonMode())
            .apply(FilterEncryptionStatusWithCryptoPasswordSetAndLoggedIn())
            .privilege(Encryption::CAN_SET_RECOVERY_PARAMS);
        return chain.result();
    }
};

} // namespace

std::string WriteSetEncryptionRecoveryParams::nameImpl() const
{
    return Interface::ConfigMod::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_RECOVERY_PARAMS;
}

Common::shared_ptr<Core::Filter> WriteSetEncryptionRecoveryParams::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteSetEncryptionRecoveryParamsFilter>());
}

Common::shared_ptr<Core::Capability> WriteSetEncryptionRecoveryParams::getCapabilityPtr(DevicePtr)
{
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    // The longest length comes first, then the shortest, here and for the answer.
    root->Subscribe(EncryptionCapability::openTextClass(Question, "256", "16"));
    root->Subscribe(EncryptionCapability::openTextClass(Answer, "64", "16"));
    return root;
}

Core::OperationReturn WriteSetEncryptionRecoveryParams::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result(Ret::ATTR_VALUE_STATUS_SUCCESS);
    std::string question;
    std::string answer;
    // The returned flag is ignored on purpose of the next step: a missing question is recorded in
    // the result, and the answer must still be taken out of the arguments.
    EncryptionVisit::requiredArgument(*this, Question, question, result);
    // Asked whether the question was given or not: with both missing the
    // answer is the one named.
    EncryptionVisit::requiredSecret(*this, Answer, answer, result);
    // The length test alone is not enough: twenty spaces fit the 16 to 256 range but are refused
    // as blank. One reason covers every case, so the caller is not told which text failed.
    if (result && (blank(question) || blank(answer) || !within(question, QuestionMinimum, QuestionMaximum) ||
                   !within(answer, AnswerMinimum, AnswerMaximum)))
        EncryptionVisit::failWith(result, Setup::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_ARGUMENT);
    Encryption encryption(controller);
    // The return value is the only condition on the set, so the result goes in as well, carrying
    // any argument failure from above.
    if (EncryptionVisit::stillOffered(encryption, WriteSetEncryptionRecoveryParamsFilter(), controller.getDevicePtr(),
                                      result))
        encryption.SetRecoveryParams(question, answer, result);
    // Runs whether or not the set was made. Only the answer is wiped, as the question is not
    // treated as a secret.
    wipeSecret(answer);
    return result;
}

} // namespace Operations
