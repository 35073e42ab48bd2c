/*
 * Runs the body of one post-processing step and turns its outcome into a CError, logging the start
 * and the end. Exceptions carry failure and cancellation out of the body, and RunStep maps them to
 * records.
 */
#include "creator/postprocess/PostProcessStep.h"

#include <new>

namespace Vantrel::KRD {

namespace {

void Log(const PostProcessContext& context,
         PostProcessLogLevel level,
         const std::string& text,
         const CError& record) {
    if (context.log) {
        context.log(level, text, record);
    }
}

} // namespace

// Does nothing without a callback. Call it from inside a body given to RunStep, which catches the
// exception and ends the step.
void CheckAbort(const PostProcessContext& context) {
    if (context.abortRequested && context.abortRequested()) {
        throw StepAborted();
    }
}

CError RunStep(const PostProcessContext& context,
               std::string_view method,
               std::uint8_t methodId,
               const std::function<void()>& body) {
    const std::string prefix = std::string("CZAROdadazo::").append(method).append(": ");
    CError record;
    std::string text;
    try {
        Log(context, PostProcessLogLevel::Information, prefix + "...", {});
        body();
        Log(context, PostProcessLogLevel::Information, prefix + "done", {});
        return {};
    } catch (const StepFailure& failure) {
        // A StepFailure brings its own record and text, so no method prefix is added here.
        record = failure.record;
        text = failure.what();
    } catch (const StepAborted&) {
        // Cancellation carries no step location, yet it is still logged at Error level below.
        record = {TRN::kAbortedByCaller, 0, 0};
        text = prefix + "aborted by caller";
    } catch (const std::bad_alloc&) {
        record = {TRN::kNotEnoughMemory, StepLocation(methodId, 0x01), 0};
        text = prefix + "not enough memory to complete operation";
    } catch (...) {
        // Must stay the last handler; it also takes exceptions thrown by the log callback within
        // the try block.
        record = {TRN::kUnknownError, StepLocation(methodId, 0x02), 0};
        text = prefix + "unknown exception raised";
    }
    Log(context, PostProcessLogLevel::Error, text, record);
    return record;
}

} // namespace Vantrel::KRD
