/*
 * Checks a loaded mission for things a player would find broken: points off the navigation mesh,
 * enemies the rifle cannot see, patrols, vehicles and waves that never get where they should, and
 * alert soldiers who never fire. The checks return their findings as readable sentences, so an
 * empty list means nothing was found. The mesh and sight checks only look at the world as it
 * stands, while the other three advance it frame by frame through step() and steer or destroy
 * objects on the way, which leaves the mission changed for whatever runs next. Where walkers are
 * sent to their points, walk() measures the route and budget() turns it into a deadline.
 * wavesArrive() ends by handing the arrived soldiers to alertedFire().
 */
#include "scenario/MissionCheck.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include <glm/geometric.hpp>

#include "core/GameController.h"
#include "core/SceneVocabulary.h"
#include "core/SpecificGameOverCondition.h"
#include "enemies/EnemypetrolAI.h"
#include "enemies/FiringScript.h"
#include "enemies/LeaderAddressSwitcher.h"
#include "enemies/LeaderAddressing.h"
#include "enemies/MobileAttackEnemyAI.h"
#include "enemies/SoldierActivation.h"
#include "enemies/SoldierReachHeli.h"
#include "enemies/VehiclesAi.h"
#include "engine/base/GameObject.h"
#include "engine/base/World.h"
#include "engine/kit/FPSInputController.h"
#include "engine/kit/PathMover.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "qa/Sight.h"
#include "WorldSteps.h"

namespace vellorin::testing {

namespace {

// Bounds both the polygon corridor and the corner list in walk(). A corridor cut off at this size
// does not end on the goal polygon, so it counts as incomplete.
constexpr int maxPolys = 1024;

// Height is left out, so a point straight above another is 0 m away; callers report the height
// difference separately.
float planar(const glm::vec3& a, const glm::vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Fixed notation with two decimals, so 3.14159 reads "3.14" and 2 reads "2.00".
std::string number(float v) {
    std::ostringstream s;
    s.precision(2);
    s << std::fixed << v;
    return s.str();
}
std::string metres(float m) { return number(m) + " m"; }

// Every object of the world carrying a T, active or not, in scene order.
template <class T>
std::vector<T*> all(World& world) {
    // Takes at most one T per object and skips objects already due for destruction. The pointers
    // are raw, so code that steps the world afterwards keeps a Ref or looks the component up
    // again.
    std::vector<T*> found;
    for (const auto& o : world.objects())
        if (!o->destroyPending())
            if (T* c = o->getComponent<T>()) found.push_back(c);
    return found;
}

// Accepts null, so the result of getComponent can be passed straight in.
bool running(const Component* c) { return c && c->isActiveAndEnabled(); }

// The points an object is sent to by its components, with what sends it there.
struct Goal {
    GameObject* walker;
    GameObject* point;
    const char* role;
};

// An unset reference or a failed lookup arrives here as null and adds no goal, so scenes may leave
// such points empty.
void addGoal(std::vector<Goal>& goals, GameObject& walker, GameObject* point, const char* role) {
    if (point) goals.push_back({&walker, point, role});
}

// Gathers goals from five kinds of component. A point can be listed twice, for instance when a
// current destination is also one of the attack points, and it is then checked and reported twice.
std::vector<Goal> goalsOf(World& world) {
    std::vector<Goal> goals;
    for (auto* ai : all<EnemypetrolAI>(world)) {
        if (ai->isLinearPathPatrol) continue; // walked by the path mover, not the mesh
        for (const auto& p : ai->AllDestinations) addGoal(goals, ai->gameObject(), p.get(), "patrol point");
        // A static enemy gets no firing point here, though its patrol points are still listed.
        if (!ai->isStaticEnemy) addGoal(goals, ai->gameObject(), ai->firePos.get(), "firing point");
    }
    for (auto* ai : all<MobileAttackEnemyAI>(world)) {
        for (const auto& p : ai->attackPoints) addGoal(goals, ai->gameObject(), p.get(), "attack point");
        addGoal(goals, ai->gameObject(), ai->currentDest.get(), "first attack point");
    }
    for (auto* alarm : all<SpecificGameOverCondition>(world))
        addGoal(goals, alarm->gameObject(), world.find(objects::SeePlayerPoint), "alarm point");
    for (auto* listener : all<LeaderAddressSwitcher>(world))
        addGoal(goals, listener->gameObject(), listener->destination.get(), "listening spot");
    for (auto* vehicle : all<VehiclesAi>(world)) {
        for (const auto& p : vehicle->AllDestinations) addGoal(goals, vehicle->gameObject(), p.get(), "vehicle point");
        addGoal(goals, vehicle->gameObject(), vehicle->currentDest.get(), "vehicle point");
    }
    return goals;
}

// One walker sent to its points one after the other, by setting the pick its behaviour would make.
struct Tour {
    // `next` indexes the point being walked to, and `deadline` is on the clock of the check that
    // owns the tour, which starts at 0. `underWay` goes false when the points run out or the
    // walker can no longer be steered.
    GameObject* walker;
    std::vector<GameObject*> points;
    std::size_t next = 0;
    float deadline = 0.0f;
    bool underWay = false;
};

} // namespace

// Three significant digits rather than three decimals: 12.345 prints as 12.3 and 0.12345 as 0.123.
std::string describe(const GameObject& object) {
    const glm::vec3 p = object.transform().position();
    std::ostringstream s;
    s.precision(3);
    s << '"' << object.name() << "\" at (" << p.x << ", " << p.y << ", " << p.z << ")";
    return s.str();
}

// Snaps both ends to the mesh, finds the polygon corridor between them, then pulls it straight and
// adds up the legs. With no query, no mesh near an end or no path, it returns a default Walk.
MissionCheck::Walk MissionCheck::walk(const glm::vec3& from, const glm::vec3& to) const {
    const NavMeshWorld& nav = NavMeshWorld::of(world_);
    dtNavMeshQuery* query = nav.query();
    if (!query) return {};
    dtQueryFilter filter;
    // Half extents of the search box: 2 m to each side and 4 m up and down, so an object's origin
    // may sit well above or below the floor it belongs to.
    const float reach[3] = {2.0f, 4.0f, 2.0f};
    dtPolyRef start = 0, goal = 0;
    float startOn[3], goalOn[3];
    // Detour reports success with a zero reference when the box holds no polygon, so both the
    // status and the reference have to be tested.
    if (dtStatusFailed(query->findNearestPoly(&from.x, reach, &filter, &start, startOn)) || !start) return {};
    if (dtStatusFailed(query->findNearestPoly(&to.x, reach, &filter, &goal, goalOn)) || !goal) return {};
    std::vector<dtPolyRef> corridor(maxPolys);
    int polys = 0;
    const dtStatus found = query->findPath(start, goal, startOn, goalOn, &filter, corridor.data(), &polys, maxPolys);
    if (dtStatusFailed(found) || polys == 0) return {};
    Walk w;
    // For an unreachable goal Detour still succeeds, with a path to the closest polygon it could
    // reach. Only a corridor that ends on the goal polygon and is not flagged partial is a real
    // route.
    w.complete = corridor[static_cast<std::size_t>(polys - 1)] == goal && !(found & DT_PARTIAL_RESULT);
    std::vector<float> corners(static_cast<std::size_t>(maxPolys) * 3);
    int count = 0;
    query->findStraightPath(startOn, goalOn, corridor.data(), polys, corners.data(), nullptr, nullptr, &count, maxPolys);
    // Corners are packed as x, y, z triples, and each leg joins a corner to the one before it.
    // Corners (0,0,0), (3,0,4) and (3,0,10) give 5 + 6 = 11 m.
    for (int i = 1; i < count; ++i) {
        const float* a = &corners[static_cast<std::size_t>(i - 1) * 3];
        const float* b = &corners[static_cast<std::size_t>(i) * 3];
        w.length += glm::distance(glm::vec3(a[0], a[1], a[2]), glm::vec3(b[0], b[1], b[2]));
    }
    return w;
}

// Time enough to walk there at `speed` with room for turning, braking and a crowd: twice the walk and 5 s.
float MissionCheck::budget(const GameObject& walker, const glm::vec3& to, float speed) const {
    // Without a complete route the straight distance stands in, so the walker still gets a finite
    // deadline. A 30 m walk at 3 m/s gets 2 * 30 / 3 + 5 = 25 s. The speed is floored at 0.1, so a
    // speed of zero does not divide by zero.
    const Walk w = walk(walker.transform().position(), to);
    const float length = w.complete ? w.length : glm::distance(walker.transform().position(), to);
    return 2.0f * length / std::max(speed, 0.1f) + 5.0f;
}

// Advances one frame and returns false once the mission is lost or won, which tells the calling
// loop that further watching proves nothing.
bool MissionCheck::step() {
    world_.step(frame);
    return !GameController::isGameOver && !GameController::isMissionComplete;
}

// `onSurface` is the largest horizontal gap allowed between a point and the mesh. Nothing moves
// here: each route is measured from where the walker stands now.
std::vector<std::string> MissionCheck::pointsOnTheMesh(float onSurface) const {
    std::vector<std::string> problems;
    NavMeshWorld& nav = NavMeshWorld::of(world_);
    if (!nav.ensureMesh()) return {"the scene has no navigation mesh"};
    for (const Goal& g : goalsOf(world_)) {
        const glm::vec3 at = g.point->transform().position();
        const std::string who = describe(*g.walker) + ": " + g.role + " " + describe(*g.point);
        glm::vec3 onMesh{0.0f};
        if (!nav.samplePosition(at, 2.0f, onMesh)) {
            problems.push_back(who + " is not on the walkable surface (nothing walkable within 2 m)");
            continue;
        }
        // Height has its own limit of 0.5 m either way, so a point directly over the mesh but 0.6
        // m above it is still reported.
        if (planar(onMesh, at) > onSurface || std::abs(onMesh.y - at.y) > 0.5f)
            problems.push_back(who + " lies off the walkable surface: the nearest walkable point is " +
                               metres(planar(onMesh, at)) + " across and " + metres(onMesh.y - at.y) + " up");
        // Tested even when the point was just reported as off the surface, because walk() snaps to
        // the mesh by itself; one point can therefore give two problems.
        if (!walk(g.walker->transform().position(), at).complete)
            problems.push_back(who + " cannot be walked to from where he starts");
    }
    return problems;
}

// Tests the line from `eye` to the parts the rifle has to hit, for each enemy root in the world.
// `eye` must not coincide with the centre of a part, since the direction would then have no length
// to normalize.
std::vector<std::string> MissionCheck::inSight(const glm::vec3& eye) const {
    const auto reaches = [&](const GameObject& part) {
        const glm::vec3 to = Sight::centreOf(part) - eye;
        // The ray runs 1 m beyond the centre so that it does not end right at the point aimed at.
        // The hit must be the part itself: a wall, or another part of the same enemy, counts as
        // blocking it.
        const auto hit = PhysicsWorld::of(world_).raycast(Ray{eye, glm::normalize(to)}, glm::length(to) + 1.0f);
        return hit && hit->gameObject.get() == &part;
    };
    // Tags are looked up across the whole world, so the parts are narrowed to those under this
    // enemy's transform.
    const auto partsOf = [&](const GameObject& enemy, const char* tag) {
        std::vector<GameObject*> parts;
        for (GameObject* part : world_.findAllWithTag(tag))
            if (part->transform().isChildOf(enemy.transform())) parts.push_back(part);
        return parts;
    };
    std::vector<std::string> problems;
    for (GameObject* enemy : world_.findAllWithTag(tags::EnemyRoot)) {
        // A helicopter is brought down through its airframe; it has no head or body.
        const auto airframe = partsOf(*enemy, tags::HeliRocket);
        if (!airframe.empty()) {
            // One visible piece of airframe is enough, and the head and body tests below are
            // skipped.
            if (std::none_of(airframe.begin(), airframe.end(), [&](GameObject* part) { return reaches(*part); }))
                problems.push_back(describe(*enemy) + " shows no airframe to the rifle");
            continue;
        }
        // A guard dog has no head to aim at apart from its body: one part of it in sight will do.
        const bool dog = !partsOf(*enemy, tags::Dog).empty();
        // A soldier needs both his head and his body in sight. If only his head shows over a wall,
        // he gets one problem, for the body.
        for (const char* tag : dog ? std::vector<const char*>{tags::Dog} : std::vector<const char*>{tags::EnemyHead, tags::Enemy}) {
            const auto parts = partsOf(*enemy, tag);
            // none_of is true for an empty list, so a part that does not exist is reported just
            // like a hidden one.
            if (std::none_of(parts.begin(), parts.end(), [&](GameObject* part) { return reaches(*part); }))
                problems.push_back(describe(*enemy) + " shows no " + (std::string_view(tag) == tags::EnemyHead ? "head" : "body") + " to the rifle");
        }
    }
    return problems;
}

// Sends each patrolling soldier round his points in list order and waits for every arrival or its
// deadline. All soldiers walk at the same time, so the check lasts about as long as the slowest
// tour.
std::vector<std::string> MissionCheck::patrolsReached() {
    std::vector<Tour> tours;
    for (auto* ai : all<EnemypetrolAI>(world_)) {
        // Static soldiers do not walk, and linear patrols are moved by the path mover, so neither
        // can be steered through currentDest.
        if (!running(ai) || ai->isStaticEnemy || ai->isLinearPathPatrol || ai->AllDestinations.empty()) continue;
        Tour t{&ai->gameObject(), {}};
        for (const auto& p : ai->AllDestinations)
            if (p) t.points.push_back(p.get());
        tours.push_back(std::move(t));
    }
    std::vector<std::string> problems;
    float now = 0.0f;
    // Puts the soldier in the state his own pick would leave him in. The pending SelectFirstDest
    // is cancelled first, because it could otherwise replace the destination set here. When no
    // point is left, this ends the tour.
    const auto sendOn = [&](Tour& t) {
        auto* ai = t.walker->getComponent<EnemypetrolAI>();
        t.underWay = t.next < t.points.size() && ai;
        if (!t.underWay) return;
        GameObject* point = t.points[t.next];
        ai->cancelInvoke("SelectFirstDest");
        ai->currentDest = Ref<GameObject>(point);
        ai->getInDestSelection = true;
        // The budget is measured from where he stands now, so a missed point does not eat into the
        // time for the next.
        t.deadline = now + budget(*t.walker, point->transform().position(), ai->patrolspeed);
    };
    for (Tour& t : tours) sendOn(t);
    while (std::any_of(tours.begin(), tours.end(), [](const Tour& t) { return t.underWay; })) {
        if (!step()) return {"the mission ended while the patrols were walked"};
        now += frame;
        // The first shot ends the patrol phase, so later arrivals would mean nothing. The problems
        // found so far are kept, unlike when the mission ends.
        if (FPSInputController::firstFire) {
            problems.push_back("the first shot came (an alarm?) before every patrol point was walked to");
            return problems;
        }
        for (Tour& t : tours) {
            if (!t.underWay) continue;
            auto* ai = t.walker->getComponent<EnemypetrolAI>();
            GameObject* point = t.points[t.next];
            // A soldier who is gone ends his tour without a problem, as he can no longer arrive.
            if (!ai || t.walker->destroyPending()) {
                t.underWay = false;
                continue;
            }
            // A soldier walking to hear his leader is handed over to the speech at the spot, before his patrol
            // counts the arrival.
            const auto* switcher = t.walker->getComponent<LeaderAddressSwitcher>();
            const auto* listening = t.walker->getComponent<LeaderAddressing>();
            const bool handedOver =
                switcher && switcher->destination.get() == point && listening && listening->enabled();
            // Arrival shows as the selection flag dropping while the destination is still the
            // point set here. If the destination has changed, he was sent elsewhere and has not
            // arrived.
            const bool arrived = handedOver || (!ai->getInDestSelection && ai->currentDest.get() == point);
            if (!arrived && now < t.deadline) continue;
            if (!arrived) {
                const glm::vec3 a = t.walker->transform().position(), b = point->transform().position();
                problems.push_back(describe(*t.walker) + " never reached patrol point " + describe(*point) + ": " +
                                   metres(planar(a, b)) + " short across, " + metres(b.y - a.y) +
                                   " up, arrival radius " + metres(ai->patrolPointDist));
            }
            // Goes on after a miss as well as after an arrival, so one unreachable point does not
            // hide trouble with the later ones.
            ++t.next;
            sendOn(t);
        }
    }
    return problems;
}

// A path mover under way must cover most of the way its speed allows toward the waypoint it heads for, or
// pass it; a patrol vehicle must get to a point it picked.
std::vector<std::string> MissionCheck::vehiclesMove(float seconds) {
    // The Ref lets the loop notice that the game removed the mover, and `who` is written down at
    // the start so the report can give the place it set out from.
    struct Mover {
        Ref<PathMover> mover;
        std::string who;
        int point;
        float distance; // to the waypoint it heads for
    };
    // Arrival needs two sightings in order: the selection flag up, then down again. A flag that
    // was never up proves nothing.
    struct Driver {
        Ref<VehiclesAi> ai;
        std::string who;
        bool picked = false, arrived = false;
    };
    // Gives 0 without a waypoint; a mover that starts like that has 0 m due and is not reported.
    const auto toWaypoint = [](const PathMover& m) {
        const GameObject* w = m.currentWaypoint();
        return w ? glm::distance(m.transform().position(), w->transform().position()) : 0.0f;
    };
    std::vector<Mover> movers;
    std::vector<Driver> drivers;
    // Movers that are waiting, stopped or at their end have a reason to stand still, so they are
    // not watched.
    for (auto* m : all<PathMover>(world_))
        if (running(m) && !m->reachedEnd() && !m->isWaiting() && !m->isStopped())
            movers.push_back({Ref<PathMover>(m), describe(m->gameObject()), m->currentPoint, toWaypoint(*m)});
    for (auto* v : all<VehiclesAi>(world_))
        if (running(v) && !v->isStaticEnemy) drivers.push_back({Ref<VehiclesAi>(v), describe(v->gameObject())});

    for (int i = framesIn(seconds); i > 0; --i) {
        if (!step()) return {"the mission ended while the vehicles were watched"};
        for (Driver& d : drivers) {
            if (!d.ai) continue;
            if (d.ai->getInDestSelection) d.picked = true;
            else if (d.picked) d.arrived = true;
        }
    }
    std::vector<std::string> problems;
    for (const Mover& m : movers) {
        if (!m.mover) continue; // the game took it off (the vehicles stop after the first shot)
        // A changed point index means it passed the waypoint, which is progress enough.
        if (m.mover->currentPoint != m.point || m.mover->reachedEnd()) continue;
        // Measured as the drop in straight distance to the waypoint, so driving away from it gives
        // a negative figure.
        const float covered = m.distance - toWaypoint(*m.mover);
        // Half of what the speed allows, capped by the distance left. At 6 m/s for 10 s, a
        // waypoint 100 m off makes 30 m due, and one 40 m off makes 20 m due.
        const float due = 0.5f * std::min(m.distance, m.mover->speed * seconds);
        if (covered < due)
            problems.push_back(m.who + " covered " + metres(covered) + " toward waypoint " + std::to_string(m.point) +
                               " in " + number(seconds) + " s, " + metres(due) + " due; now " + describe(m.mover->gameObject()));
    }
    // A driver that never picked a point in the whole time is reported here too.
    for (const Driver& d : drivers)
        if (d.ai && !d.arrived) problems.push_back(d.who + " did not get to the point it drove to");
    return problems;
}

// Calls `fire` once to raise the alarm, then watches for up to `seconds` until each alert soldier
// has produced a bullet and each assault soldier has toured his attack points. Pass an empty
// function when the alarm has already been given.
std::vector<std::string> MissionCheck::alertedFire(const std::function<void()>& fire, float seconds) {
    // A soldier running for an escape helicopter boards it rather than fire.
    std::set<const GameObject*> boarding;
    for (auto* reach : all<SoldierReachHeli>(world_))
        if (reach->heliSoldier) boarding.insert(reach->heliSoldier.get());
    fire();
    // A shot is recognised by the soldier's latest bullet differing from the one seen a frame
    // earlier. `lastBullet` starts empty, so a bullet already there when he is first seen counts
    // as well.
    struct Gunman {
        std::string who;
        Ref<GameObject> lastBullet{};
        bool fired = false;
    };
    std::map<GameObject*, Gunman> gunmen;
    std::vector<Tour> tours;
    std::vector<std::string> problems;
    float now = 0.0f;
    // Works like its namesake in patrolsReached(), but the assault behaviour has a linear and a
    // random mode, each with its own pending pick and its own selection flag. Both must be chosen
    // by the same mode, or the arrival test below would watch the wrong flag.
    const auto sendOn = [&](Tour& t) {
        auto* ai = t.walker->getComponent<MobileAttackEnemyAI>();
        t.underWay = t.next < t.points.size() && running(ai);
        if (!t.underWay) return;
        GameObject* point = t.points[t.next];
        ai->cancelInvoke(ai->isLinearPathFollow ? "SelectLinearAttackPoint" : "SelectRandomAttackPoint");
        ai->currentDest = Ref<GameObject>(point);
        (ai->isLinearPathFollow ? ai->getInDestSelectionSequential : ai->getInDestSelection) = true;
        t.deadline = now + budget(*t.walker, point->transform().position(), ai->patrolspeed);
    };
    // Everyone who wakes at the first shot is awake 1 s after it; once all of them have fired the check is done,
    // before the alerted mission wears the player down.
    const float settle = 3.0f;
    // Both tests hold trivially while no soldier has been noticed, so without the settle time the
    // loop would stop on its first frame and report success.
    const auto done = [&] {
        return std::all_of(gunmen.begin(), gunmen.end(), [](const auto& g) { return g.second.fired; }) &&
               std::none_of(tours.begin(), tours.end(), [](const Tour& t) { return t.underWay; });
    };
    for (int i = framesIn(seconds); i > 0; --i) {
        // Breaks rather than returns, so the soldiers who had not fired by then are still named at
        // the end.
        if (!step()) {
            problems.push_back("the mission ended " + number(now) + " s after the first shot, before every alert soldier was seen to fire");
            break;
        }
        now += frame;
        if (now > settle && done()) break;
        // The whole world is scanned again each frame because soldiers wake at different moments
        // and waves bring in new ones.
        for (const auto& o : world_.objects()) {
            if (!o->activeInHierarchy() || o->destroyPending()) continue;
            auto* ai = o->getComponent<EnemypetrolAI>();
            auto* gun = o->getComponent<FiringScript>();
            if (running(ai) && gun && !boarding.count(o.get())) {
                // try_emplace adds a soldier once and afterwards returns the same record, so
                // `fired` and `lastBullet` survive from frame to frame.
                Gunman& g = gunmen.try_emplace(o.get(), Gunman{describe(*o)}).first->second;
                if (gun->bulletCloneMade && gun->bulletCloneMade != g.lastBullet) g.fired = true;
                g.lastBullet = gun->bulletCloneMade;
            }
            auto* assault = o->getComponent<MobileAttackEnemyAI>();
            // Finished tours stay in the list and match too, so a soldier is not sent round his
            // points a second time.
            const bool touring = std::any_of(tours.begin(), tours.end(), [&](const Tour& t) { return t.walker == o.get(); });
            if (running(assault) && !touring) {
                Tour t{o.get(), {}};
                for (const auto& p : assault->attackPoints)
                    if (p) t.points.push_back(p.get());
                // The tour goes into the vector first, so sendOn() updates the stored one and not
                // a copy.
                sendOn(tours.emplace_back(std::move(t)));
            }
        }
        for (Tour& t : tours) {
            if (!t.underWay) continue;
            auto* ai = t.walker->getComponent<MobileAttackEnemyAI>();
            // An assault soldier who is switched off or about to be destroyed ends his tour
            // without a problem.
            if (!running(ai) || t.walker->destroyPending()) {
                t.underWay = false;
                continue;
            }
            GameObject* point = t.points[t.next];
            const bool flag = ai->isLinearPathFollow ? ai->getInDestSelectionSequential : ai->getInDestSelection;
            const bool arrived = !flag && ai->currentDest.get() == point;
            if (!arrived && now < t.deadline) continue;
            if (!arrived)
                problems.push_back(describe(*t.walker) + " never reached attack point " + describe(*point) + ": " +
                                   metres(planar(t.walker->transform().position(), point->transform().position())) +
                                   " short across");
            ++t.next;
            sendOn(t);
        }
    }
    // The map is ordered by object address, so these lines do not follow scene order. A soldier
    // stays listed even if he died before he could fire.
    for (auto& [object, g] : gunmen)
        if (!g.fired) problems.push_back(g.who + " was alert but never fired");
    for (const Tour& t : tours)
        if (t.underWay) problems.push_back(describe(*t.walker) + " was still on his way to his attack points");
    return problems;
}

// Thins out the enemies that belong to no waiting wave, one every half second, until the triggers
// have gone, then checks that their soldiers came in and fire. A trigger counts as having fired
// once its object is destroyed.
std::vector<std::string> MissionCheck::wavesArrive(float seconds) {
    std::vector<Ref<GameObject>> triggers, wave;
    // A trigger may wait inactive until the one before it fires (chained waves), so all of them are watched.
    for (auto* a : all<SoldierActivation>(world_)) triggers.emplace_back(&a->gameObject());
    if (triggers.empty()) return {};
    // Only triggers still in the world are consulted. Once a trigger has gone, its soldiers count
    // as outside and may be removed in turn, which lets a chained trigger after it see its enemies
    // fall.
    const auto inWave = [&](const GameObject& o) {
        for (auto* a : all<SoldierActivation>(world_))
            for (const auto& e : a->enemiesFirstActivation)
                if (e.get() == &o) return true;
        return false;
    };
    // Collected before anything is destroyed, since a trigger that has fired takes its list with
    // it.
    for (auto* a : all<SoldierActivation>(world_))
        for (const auto& e : a->enemiesFirstActivation)
            if (e) wave.push_back(e);

    std::vector<std::string> problems;
    const auto pending = [&] {
        return std::any_of(triggers.begin(), triggers.end(), [](const Ref<GameObject>& t) { return t && !t->destroyPending(); });
    };
    float waited = 0.0f;
    // Each removal costs 0.5 s of the limit, so `seconds` of 10 allows at most 20 removals.
    while (pending() && waited < seconds) {
        std::vector<GameObject*> standing = world_.findAllWithTag(tags::EnemyRoot);
        auto outside = std::find_if(standing.begin(), standing.end(), [&](GameObject* e) { return !inWave(*e) && !e->destroyPending(); });
        // With no one left to remove, the remaining triggers have nothing more to react to; they
        // are reported below.
        if (outside == standing.end()) break;
        (*outside)->destroy();
        // Half a second gives a trigger time to notice the loss before the next enemy goes. The
        // result of step() is ignored, so a mission that ends here does not stop the thinning.
        for (int i = framesIn(0.5f); i > 0; --i) step();
        waited += 0.5f;
    }
    for (const auto& t : triggers)
        if (t && !t->destroyPending())
            problems.push_back(describe(*t) + " never brought its wave in, " +
                               std::to_string(world_.countWithTag(tags::EnemyRoot)) + " enemies standing");
    // Wave soldiers removed during the thinning have empty references by now and are skipped.
    for (const auto& e : wave)
        if (e && !e->activeInHierarchy()) problems.push_back(describe(*e) + " of a wave never came in");
    // Soldiers who never came in cannot fire, so the firing check would only repeat the same
    // trouble.
    if (!problems.empty()) return problems;
    // The wave's soldiers fire like everyone else; the first shot has long been given.
    for (auto& p : alertedFire([] {}, seconds)) problems.push_back("wave: " + p);
    return problems;
}

} // namespace vellorin::testing
