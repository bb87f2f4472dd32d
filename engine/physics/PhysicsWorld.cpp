/*
 * Steps a Bullet world in time with the engine's components and reports contacts as they begin. A
 * fixed step brings shapes, standalone objects and bodies up to date from the components, advances
 * Bullet once, sweeps fast bodies, writes poses and velocities back and then delivers the events.
 * The states here point at each other and at their components, so joining and leaving go through
 * Add and Remove, which keep those links right and ask for the roles to be worked out again.
 * Touching pairs are carried from one step to the next, so that an event marks an entry and not a
 * lasting contact.
 */
#include "engine/physics/PhysicsWorld.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <algorithm>
#include <btBulletDynamicsCommon.h>
#include <cmath>
#include <unordered_set>
#include <vector>

namespace engine {
namespace {

btVector3 Bt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 Glm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// Bullet takes w last and glm's constructor takes it first, hence the different order in the two
// conversions.
btQuaternion Bt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
glm::quat Glm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
// A Bullet transform has no scale here; it goes into the shapes and the centre offsets instead.
btTransform Pose(const Transform& t) { return btTransform(Bt(t.rotation()), Bt(t.position())); }

// Broadphase groups. Static-static and kinematic-static pairs never meet, so a frozen ball
// costs nothing against the court; a trigger meets anything that belongs to a body.
enum Group : int {
    Dynamic = 1,
    Kinematic = 2,
    Static = 4,
    StaticTrigger = 8,
    BodyTrigger = 16,
};
// Bullet pairs two objects only when each one's mask holds the other's group, so the table must
// stay symmetric: a group added to one row needs the matching entry in the other.
int MaskOf(int group) {
    switch (group) {
    case Dynamic: return Dynamic | Kinematic | Static | StaticTrigger | BodyTrigger;
    case Kinematic: return Dynamic | StaticTrigger | BodyTrigger;
    case Static: return Dynamic | BodyTrigger;
    case StaticTrigger: return Dynamic | Kinematic | BodyTrigger;
    default: return Dynamic | Kinematic | Static | StaticTrigger | BodyTrigger;
    }
}

// The bouncier surface decides, so a ball's bounciness holds on any floor.
btScalar CombineRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return std::max(a->getRestitution(), b->getRestitution());
}
// Geometric mean: equal surfaces keep their value, and a slippery one makes the contact slippery.
btScalar CombineFriction(const btCollisionObject* a, const btCollisionObject* b) {
    // The clamps keep a negative friction out of the square root. Surfaces of 0.9 and 0.1 give
    // 0.3.
    return std::sqrt(std::max(0.0f, a->getFriction()) * std::max(0.0f, b->getFriction()));
}

// Stored as a Bullet object's user index; it tells which state type the user pointer holds and
// must be read before casting that pointer.
enum OwnerKind { ColliderOwner = 1, BodyOwner = 2 };

}  // namespace

struct BodyState;

// The world's record of one collider. It has a Bullet object of its own or is part of a body's
// shape, not both. The shape is owned here in either case, and Bullet only points at it.
struct ColliderState {
    Collider* collider;
    std::unique_ptr<btCollisionShape> shape;
    glm::vec4 key{-1};
    glm::vec3 center{0};
    bool trigger = false;
    std::unique_ptr<btCollisionObject> object;  // when it stands alone: static or a trigger
    int group = 0;
    btTransform placed;         // pose last given to `object`
    BodyState* body = nullptr;  // when it is part of a body's shape
    // The versions of its transform and each ancestor's, and the centre, when `placed` was
    // worked out: while they stand, so does the pose, and it need not be worked out again.
    std::vector<uint64_t> placedVersions;
    glm::vec3 placedCenter{0};

    // Walks from the transform up to the root and compares versions one by one. A chain that
    // became longer or shorter counts as moved too: with two versions recorded, a third ancestor
    // makes the answer false.
    bool Unmoved(const Transform& t) const {
        size_t i = 0;
        for (const Transform* up = &t; up; up = up->parent(), ++i)
            if (i == placedVersions.size() || placedVersions[i] != up->version()) return false;
        return i == placedVersions.size() && collider->center == placedCenter;
    }
    // Call this whenever a pose has been worked out, even if it came out the same; otherwise
    // Unmoved keeps failing and the work is repeated in each step.
    void Placed(const Transform& t) {
        placedVersions.clear();
        for (const Transform* up = &t; up; up = up->parent()) placedVersions.push_back(up->version());
        placedCenter = collider->center;
    }
};

// The world's record of one RigidBody. The written and synced fields hold what was last exchanged
// with the component, so a difference found in the next step means that game code changed the
// value, and PrepareBody then passes it on to Bullet.
struct BodyState {
    RigidBody* rb;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;
    std::vector<ColliderState*> parts;
    bool shapeDirty = true;
    bool kinematic = false;
    // -1 means not applied yet: an ordinary mass differs from it, so ApplySettings goes through
    // its full setup. Resetting `mass` to -1 is also how a body taken out of the world gets added
    // again.
    float mass = -1, drag = -1, angularDrag = -1;
    bool useGravity = true;
    glm::vec3 gravity{0};
    glm::vec3 writtenPosition{NAN}, syncedVelocity{0}, syncedAngular{0};
    glm::quat writtenRotation{1, 0, 0, 0};
    glm::vec3 velocityBefore{0};
    btVector3 positionBefore;
    float ccdRadius = 0;  // inscribed radius of the first solid part; 0 sweeps nothing
    glm::vec3 ccdOffset{0};
};

namespace {
struct PairKey {
    const Collider* a;
    const Collider* b;
    bool operator==(const PairKey&) const = default;
};
struct PairHash {
    size_t operator()(const PairKey& k) const { return std::hash<const void*>()(k.a) * 31 + std::hash<const void*>()(k.b); }
};
// Orders the two addresses so that a pair has one key, whichever collider Bullet names first.
PairKey MakeKey(const Collider* a, const Collider* b) { return a < b ? PairKey{a, b} : PairKey{b, a}; }

// Holds Refs because handlers run between events and may destroy a collider that a later event
// names.
struct Event {
    Ref<Collider> a, b;
    bool trigger;
    glm::vec3 point, normal, relativeVelocity;  // as seen by `a`
};

// Every hit along a fast body's path: the nearest solid it runs into, and the triggers before it.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    const btCollisionObject* self;
    btVector3 motion;
    btScalar solidFraction = 1;
    const btCollisionObject* solid = nullptr;  // the surface it runs into first
    btVector3 solidPoint{0, 0, 0}, solidNormal{0, 1, 0};
    std::vector<std::pair<const btCollisionObject*, btScalar>> triggers;

    // Leaves Bullet's closest-hit fraction untouched, so hits beyond the nearest solid are still
    // reported and may come in any order. That is why the nearest solid is tracked here and the
    // triggers are filtered afterwards, in Sweep.
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const btCollisionObject* o = r.m_hitCollisionObject;
        if (o == self) return 1;
        // Only triggers are given the no-contact-response flag, so this is the test for a trigger.
        if (!o->hasContactResponse()) {
            triggers.emplace_back(o, r.m_hitFraction);
            return 1;
        }
        // The normal may come in the hit object's local space, while `motion` is in world space;
        // both must be in the same space for the dot product below.
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Leaving or grazing a surface is no impact.
        if (n.dot(motion) >= 0) return 1;
        if (r.m_hitFraction < solidFraction) {
            solidFraction = r.m_hitFraction;
            solid = o;
            solidPoint = r.m_hitPointLocal;
            solidNormal = n.normalized();
        }
        return 1;
    }
};
}  // namespace

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<ColliderState>> colliders;
    std::vector<std::unique_ptr<BodyState>> bodies;
    std::unordered_set<PairKey, PairHash> touching, next;
    std::vector<Event> events;
    std::vector<std::unique_ptr<btCollisionShape>> retired;
    bool rolesDirty = true;
    bool adopted = false;
    btSphereShape sweepSphere{1};

    Impl() {
        // These hooks are global to Bullet, so they apply to any other Bullet world in the process
        // as well.
        gCalculateCombinedRestitutionCallback = &CombineRestitution;
        gCalculateCombinedFrictionCallback = &CombineFriction;
        auto& info = world.getSolverInfo();
        // Penetration is pushed out without adding speed, so a bounce leaves with exactly the
        // restitution of the speed it came in with, whatever the depth it was caught at.
        info.m_splitImpulse = 1;
        // Bullet counts penetration as a negative distance, so a threshold of 0 sends even the
        // shallowest overlap through the split impulse.
        info.m_splitImpulsePenetrationThreshold = 0;
        info.m_linearSlop = 0;
        // Bullet then refreshes bounds for active objects only, so a sleeping object that is moved
        // needs its bounds updated by hand, as PlaceObject does.
        world.setForceUpdateAllAabbs(false);
    }
    // The states are declared after `world` and so are destroyed before it; their objects must
    // leave it here first. Clearing `_world` keeps a component that outlives this world from
    // calling back into it.
    ~Impl() {
        for (auto& c : colliders) {
            if (c->object) world.removeCollisionObject(c->object.get());
            c->collider->_world = nullptr;
        }
        for (auto& b : bodies) {
            if (b->body) world.removeRigidBody(b->body.get());
            b->rb->_world = nullptr;
        }
    }

    // Returns null for a body that has not joined this world; its colliders are then treated as
    // having no body.
    BodyState* FindBody(const RigidBody* rb) {
        for (auto& b : bodies)
            if (b->rb == rb) return b.get();
        return nullptr;
    }

    ColliderState* StateOf(const Collider* c) {
        for (auto& s : colliders)
            if (s->collider == c) return s.get();
        return nullptr;
    }

    // Frozen and kinematic bodies never meet static solids, so their contacts would lapse while
    // they hang still and come back as a new entry on release. A body frozen where it lay keeps
    // touching what it touched; moved elsewhere, it does not.
    bool FrozenInPlaceAgainst(const Collider* frozen, const Collider* other) {
        ColliderState* f = StateOf(frozen);
        ColliderState* o = StateOf(other);
        // Holds only for a solid part of a kinematic body against a solid static collider, the
        // pairing that the broadphase masks leave out.
        if (!f || !o || !f->body || !f->body->kinematic || f->trigger || o->body || o->trigger) return false;
        // `writtenPosition` is not updated while the body is kinematic, so it still names the
        // place where it froze. Only the position is compared: turning on the spot keeps the
        // contact.
        return f->body->rb->transform().position() == f->body->writtenPosition;
    }

    // A pair left behind would swallow the enter event when the collider joins again, or when
    // another collider is later created at the same address.
    void DropPairs(const Collider* c) {
        std::erase_if(touching, [c](const PairKey& k) { return k.a == c || k.b == c; });
    }

    void RemoveObject(ColliderState& c) {
        if (!c.object) return;
        // The world holds a raw pointer to the object, so it has to leave before it is destroyed.
        world.removeCollisionObject(c.object.get());
        c.object.reset();
    }

    // Takes a collider out of its body's shape; the body leaves the world until it is rebuilt,
    // so nothing reaches the shape in between.
    void Detach(ColliderState& c) {
        if (!c.body) return;
        BodyState& b = *c.body;
        if (b.body && b.body->isInWorld()) world.removeRigidBody(b.body.get());
        // Makes ApplySettings see a change in the next step, which is what puts the body back into
        // the world.
        b.mass = -1;
        c.body->shapeDirty = true;
        std::erase(c.body->parts, &c);
        c.body = nullptr;
    }

    // Which colliders stand alone and which make up a body, after anything joined or left.
    void AssignRoles() {
        rolesDirty = false;
        for (auto& c : colliders) {
            RigidBody* attached = c->collider->attachedRigidBody();
            BodyState* owner = attached ? FindBody(attached) : nullptr;
            // A trigger does not join the body's shape. It keeps an object of its own, and a body
            // on its entity only changes the group it is in.
            BodyState* b = c->collider->isTrigger ? nullptr : owner;
            // A trigger changes group when its entity gains or loses a body.
            if (c->object && c->trigger && c->group != (owner ? BodyTrigger : StaticTrigger)) RemoveObject(*c);
            // Already settled: still part of the same body, or standing alone with its object
            // built. A new static collider has neither and falls through; the two calls below then
            // do nothing, and PlaceObject builds its object.
            if (b == c->body && (b || c->object)) continue;
            Detach(*c);
            RemoveObject(*c);
            if (b) {
                c->body = b;
                b->parts.push_back(c.get());
                b->shapeDirty = true;
            }
        }
    }

    void RefreshShape(ColliderState& c) {
        Collider& col = *c.collider;
        glm::vec4 key = col.ShapeKey();
        if (c.shape && key == c.key && col.center == c.center && col.isTrigger == c.trigger) return;
        // Becoming a trigger, or ceasing to be one, moves the collider between a body's shape and
        // an object of its own. On the first build there is no old shape, and Add has already
        // asked for new roles.
        if (col.isTrigger != c.trigger && c.shape) rolesDirty = true;
        RemoveObject(c);  // rebuilt below with the new shape
        if (c.body) c.body->shapeDirty = true;
        // A body still holds the old shape until it is rebuilt in this step.
        if (c.shape) retired.push_back(std::move(c.shape));
        c.key = key;
        c.center = col.center;
        c.trigger = col.isTrigger;
        c.shape = col.CreateShape(col.transform().lossyScale());
    }

    // A standalone collider: built when missing, moved when its transform moved.
    void PlaceObject(ColliderState& c) {
        Collider& col = *c.collider;
        Transform& t = col.transform();
        if (c.object && c.Unmoved(t)) {
            // Friction and bounciness are not covered by the transform versions, so they are
            // copied even when the pose stands.
            c.object->setFriction(col.friction);
            c.object->setRestitution(col.bounciness);
            return;
        }
        btTransform pose = Pose(t);
        // The pose rotates and shifts the offset but does not scale it, so the scale goes in
        // first. Unrotated at (3,0,0) with scale 2, a centre of (0,1,0) puts the origin at
        // (3,2,0).
        if (col.center != glm::vec3(0)) pose.setOrigin(pose * Bt(col.center * t.lossyScale()));
        if (!c.object) {
            c.object = std::make_unique<btCollisionObject>();
            c.object->setCollisionShape(c.shape.get());
            // The pointer stays valid as the list grows, because the list holds each state through
            // a unique_ptr and the state itself does not move.
            c.object->setUserPointer(&c);
            c.object->setUserIndex(ColliderOwner);
            c.object->setFriction(col.friction);
            c.object->setRestitution(col.bounciness);
            // At 0 the solver skips contact points whose surfaces have not met yet; Bullet's
            // default would process those as well.
            c.object->setContactProcessingThreshold(0);
            bool onBody = col.attachedRigidBody() && FindBody(col.attachedRigidBody());
            // Must choose the same group as the test in AssignRoles, or that test would tear the
            // object down at each reassignment.
            c.group = c.trigger ? (onBody ? BodyTrigger : StaticTrigger) : Static;
            if (c.trigger) c.object->setCollisionFlags(c.object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            // Set before the object joins the world, since the broadphase takes its first bounds
            // from this pose.
            c.object->setWorldTransform(pose);
            c.placed = pose;
            c.Placed(t);
            world.addCollisionObject(c.object.get(), c.group, MaskOf(c.group));
            // Pieces of the court sleep: Bullet then skips them against each other and refreshes
            // their bounds only when they move. A trigger carried by a body stays awake.
            c.object->setActivationState(c.group == BodyTrigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
            world.updateSingleAabb(c.object.get());
            return;
        }
        c.object->setFriction(col.friction);
        c.object->setRestitution(col.bounciness);
        c.Placed(t);
        // A version can rise while the pose comes out equal; the bounds then need no refresh.
        if (pose == c.placed) return;
        c.placed = pose;
        c.object->setWorldTransform(pose);
        world.updateSingleAabb(c.object.get());
    }

    void RebuildBody(BodyState& b) {
        b.shapeDirty = false;
        // The body is out of the world while its shape changes, which also drops the contacts
        // Bullet cached for the old shape. ApplySettings adds it back.
        if (b.body && b.body->isInWorld()) world.removeRigidBody(b.body.get());
        btCollisionShape* shape = &b.empty;
        b.compound.reset();
        b.ccdRadius = 0;
        if (!b.parts.empty()) {
            ColliderState& first = *b.parts.front();
            glm::vec3 scale = b.rb->transform().lossyScale();
            if (b.parts.size() == 1 && first.center == glm::vec3(0)) {
                shape = first.shape.get();
            } else {
                // A compound carries the offsets that a lone centred shape does not need. Children
                // are added in the order of `parts`, and PartOf relies on that to turn a child
                // index back into a collider.
                b.compound = std::make_unique<btCompoundShape>(false, int(b.parts.size()));
                for (ColliderState* p : b.parts)
                    b.compound->addChildShape(btTransform(btQuaternion::getIdentity(), Bt(p->center * scale)), p->shape.get());
                shape = b.compound.get();
            }
            // Finds the radius of a sphere that fits inside the first part. For a box it is the
            // smallest half extent: 0.5, 0.1 and 0.3 give 0.1.
            btScalar r = 0;
            if (auto* sphere = dynamic_cast<btSphereShape*>(first.shape.get())) r = sphere->getRadius();
            else if (auto* capsule = dynamic_cast<btCapsuleShape*>(first.shape.get())) r = capsule->getRadius();
            else if (auto* box = dynamic_cast<btBoxShape*>(first.shape.get())) {
                btVector3 h = box->getHalfExtentsWithMargin();
                r = std::min(h.x(), std::min(h.y(), h.z()));
            }
            b.ccdRadius = r;
            b.ccdOffset = first.center * scale;
        }
        if (!b.body) {
            // The mass of 1 is provisional until ApplySettings runs. There is no motion state, so
            // poses are written to and read from the body directly.
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shape);
            b.body = std::make_unique<btRigidBody>(info);
            b.body->setUserPointer(&b);
            b.body->setUserIndex(BodyOwner);
            // Without this flag, adding the body to the world would overwrite its gravity with the
            // world's. ApplySettings sets it per body, so that `useGravity` can turn it off.
            b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            b.body->setContactProcessingThreshold(0);
            b.body->setActivationState(DISABLE_DEACTIVATION);
            btTransform pose = Pose(b.rb->transform());
            b.body->setWorldTransform(pose);
            b.body->setInterpolationWorldTransform(pose);
            b.body->setLinearVelocity(Bt(b.rb->velocity));
            b.body->setAngularVelocity(Bt(b.rb->angularVelocity));
            // Recorded as already exchanged, so PrepareBody does not take the starting values for
            // a change made by game code.
            b.syncedVelocity = b.rb->velocity;
            b.syncedAngular = b.rb->angularVelocity;
            b.writtenPosition = b.rb->transform().position();
            b.writtenRotation = b.rb->transform().rotation();
        } else {
            b.body->setCollisionShape(shape);
        }
        if (!b.parts.empty()) {
            // Bullet keeps one friction and one restitution per body, so the first part's surface
            // stands for all parts.
            b.body->setFriction(b.parts.front()->collider->friction);
            b.body->setRestitution(b.parts.front()->collider->bounciness);
        }
        b.mass = -1;  // mass, inertia and group follow in ApplySettings
    }

    void ApplySettings(BodyState& b, const glm::vec3& worldGravity) {
        RigidBody& rb = *b.rb;
        bool changed = b.mass != rb.mass || b.kinematic != rb.isKinematic;
        if (changed) {
            bool wasKinematic = b.kinematic;
            // Group and mask are fixed when a body joins the world, so switching between kinematic
            // and dynamic takes it out and adds it again.
            if (b.body->isInWorld()) world.removeRigidBody(b.body.get());
            b.mass = rb.mass;
            b.kinematic = rb.isKinematic;
            // Bullet reads a mass of 0 as immovable. A kinematic body gets exactly that, and a
            // dynamic one is held at 1e-4 or more.
            float mass = b.kinematic ? 0 : std::max(rb.mass, 1e-4f);
            btVector3 inertia(0, 0, 0);
            // Without solid parts the inertia stays zero, which Bullet turns into a zero inverse:
            // the body can move, but impulses do not spin it.
            if (mass > 0 && !b.parts.empty()) b.body->getCollisionShape()->calculateLocalInertia(mass, inertia);
            b.body->setMassProps(mass, inertia);
            int flags = b.body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
            b.body->setCollisionFlags(b.kinematic ? flags | btCollisionObject::CF_KINEMATIC_OBJECT : flags);
            b.body->updateInertiaTensor();
            int group = b.kinematic ? Kinematic : Dynamic;
            world.addRigidBody(b.body.get(), group, MaskOf(group));
            b.body->setActivationState(DISABLE_DEACTIVATION);
            if (b.kinematic) {
                // Only Bullet's copy is zeroed. The component's velocity stays as it was, and it
                // is what the body moves off with when released.
                b.body->setLinearVelocity(btVector3(0, 0, 0));
                b.body->setAngularVelocity(btVector3(0, 0, 0));
            } else if (wasKinematic) {
                // Released: it moves off from where its transform holds it, at its kept velocity.
                btTransform pose = Pose(rb.transform());
                b.body->setWorldTransform(pose);
                b.body->setInterpolationWorldTransform(pose);
                b.writtenPosition = rb.transform().position();
                b.writtenRotation = rb.transform().rotation();
                b.syncedVelocity = glm::vec3(NAN);  // forces the kept velocity in below
            }
        }
        if (b.drag != rb.drag || b.angularDrag != rb.angularDrag) {
            b.drag = rb.drag;
            b.angularDrag = rb.angularDrag;
            // Bullet multiplies velocity by (1 - damping) to the power of dt, so this form gives a
            // decay of exp(-drag * dt) at any step length. A drag of 1 gives a damping of about
            // 0.63, leaving some 37% of the speed after one second.
            b.body->setDamping(1 - std::exp(-std::max(0.0f, rb.drag)), 1 - std::exp(-std::max(0.0f, rb.angularDrag)));
        }
        glm::vec3 g = rb.useGravity && !b.kinematic ? worldGravity : glm::vec3(0);
        if (changed || g != b.gravity) {
            b.gravity = g;
            b.body->setGravity(Bt(g));
        }
    }

    void PrepareBody(BodyState& b) {
        RigidBody& rb = *b.rb;
        Transform& t = rb.transform();
        if (b.kinematic) {
            // Follows its transform; Bullet derives the velocity it pushes others with.
            b.body->setWorldTransform(Pose(t));
            b.velocityBefore = glm::vec3(0);
        } else {
            glm::vec3 p = t.position();
            glm::quat q = t.rotation();
            // A difference from what the last step wrote means that game code moved the entity, so
            // the body jumps there. Otherwise Bullet keeps its own pose.
            if (p != b.writtenPosition || q != b.writtenRotation) {
                btTransform pose(Bt(q), Bt(p));
                b.body->setWorldTransform(pose);
                b.body->setInterpolationWorldTransform(pose);
            }
            // Only a changed velocity is passed on. The NaN set on release equals nothing, so it
            // always counts as a change.
            if (!(rb.velocity == b.syncedVelocity)) b.body->setLinearVelocity(Bt(rb.velocity));
            if (rb.angularVelocity != b.syncedAngular) b.body->setAngularVelocity(Bt(rb.angularVelocity));
            if (!b.parts.empty()) {
                b.body->setFriction(b.parts.front()->collider->friction);
                b.body->setRestitution(b.parts.front()->collider->bounciness);
            }
            // Must follow the velocity assignment, which would wipe the impulse out. An impulse of
            // 4 on a mass of 2 adds a speed of 2.
            if (rb._impulse != glm::vec3(0)) b.body->applyCentralImpulse(Bt(rb._impulse));
            if (rb._force != glm::vec3(0)) b.body->applyCentralForce(Bt(rb._force));
            // Taken after the impulses and before the solver changes it in a contact; Overlap uses
            // it as the speed before impact.
            b.velocityBefore = Glm(b.body->getLinearVelocity());
        }
        // Cleared for kinematic bodies too, so pushes given while frozen do not pile up and act
        // all at once on release.
        rb._impulse = rb._force = glm::vec3(0);
        // The start of the sweep. It is taken after any jump made by game code, so the jump itself
        // is not swept.
        b.positionBefore = b.body->getWorldTransform() * Bt(b.ccdOffset);
    }

    // Continuous detection for one fast body: stop it at the first surface on its path and
    // note the triggers it crossed on the way.
    void Sweep(BodyState& b, float dt) {
        btTransform& pose = b.body->getWorldTransform();
        btVector3 to = pose * Bt(b.ccdOffset);
        btVector3 motion = to - b.positionBefore;
        // A body that moved no further than its inscribed radius is left to ordinary contacts.
        // With a radius of 0.1, a speed of 20 over a step of 0.02 covers 0.4 and is swept.
        if (b.ccdRadius <= 0 || motion.length2() <= b.ccdRadius * b.ccdRadius) return;
        // A slightly smaller sphere: one rolling along a floor does not catch on it, and the
        // real shape still meets the surface in the next step.
        sweepSphere.setUnscaledRadius(b.ccdRadius * 0.8f);
        SweepCallback cb;
        cb.self = b.body.get();
        cb.motion = motion;
        cb.m_collisionFilterGroup = b.kinematic ? Kinematic : Dynamic;
        // Dynamic is left out, so a sweep does not stop one moving body at another.
        cb.m_collisionFilterMask = Kinematic | Static | StaticTrigger | BodyTrigger;
        btTransform from(pose.getRotation(), b.positionBefore), end(pose.getRotation(), to);
        world.convexSweepTest(&sweepSphere, from, end, cb);
        // Triggers behind the surface were not reached. With the solid at 0.5, a trigger at 0.3
        // counts and one at 0.8 does not; with no solid hit, all of them count.
        for (auto& [o, fraction] : cb.triggers)
            if (fraction <= cb.solidFraction) Overlap(*b.body, *o, nullptr);
        if (cb.solidFraction < 1) {
            btVector3 stop = b.positionBefore + motion * cb.solidFraction;
            // Shifts the body by the sweep's correction, because the swept centre may lie off the
            // body's origin. Moving from 0 to 4 with a hit at 0.25 stops at 1, a shift of -3. The
            // velocity is left alone for the next step's contact to turn into a bounce.
            pose.setOrigin(pose.getOrigin() + (stop - to));
            b.body->setInterpolationWorldTransform(pose);
            // Stopped at the surface, it has landed now, not in the next step: a ball caught
            // there and struck away must not land again after the stroke.
            if (cb.solid) Overlap(*b.body, *cb.solid, nullptr, &cb.solidPoint, &cb.solidNormal);
        }
    }

    ColliderState* PartOf(const btCollisionObject& o, int childIndex) {
        if (o.getUserIndex() == ColliderOwner) return static_cast<ColliderState*>(o.getUserPointer());
        if (o.getUserIndex() != BodyOwner) return nullptr;
        auto* b = static_cast<BodyState*>(o.getUserPointer());
        if (b->parts.empty()) return nullptr;
        // Bullet gives a child index only for compounds; without a usable one, the first part
        // stands for the body.
        if (childIndex >= 0 && childIndex < int(b->parts.size())) return b->parts[size_t(childIndex)];
        return b->parts.front();
    }

    // A standalone object counts as at rest, even when game code moves it. For a body this is the
    // linear velocity alone, without its spin.
    static glm::vec3 VelocityBefore(const btCollisionObject& o) {
        if (o.getUserIndex() == BodyOwner) return static_cast<BodyState*>(o.getUserPointer())->velocityBefore;
        return glm::vec3(0);
    }

    // Two objects touch or overlap in this step; an enter event when they did not in the last.
    void Overlap(const btCollisionObject& oa, const btCollisionObject& ob, const btManifoldPoint* point,
                 const btVector3* sweptPoint = nullptr, const btVector3* sweptNormal = nullptr) {
        ColliderState* a = PartOf(oa, point ? point->m_index0 : -1);
        ColliderState* b = PartOf(ob, point ? point->m_index1 : -1);
        // Colliders on the same entity, such as a solid one and the trigger around it, are not
        // reported against each other.
        if (!a || !b || &a->collider->entity() == &b->collider->entity()) return;
        PairKey key = MakeKey(a->collider, b->collider);
        // The insert must come first: it records the pair for this step even when it touched in
        // the last, so a lasting contact stays known. A second report in the same step fails the
        // insert. Touching in steps 1, 2 and 4 but not in 3 gives events in 1 and 4.
        if (!next.insert(key).second || touching.count(key)) return;
        Event e{Ref<Collider>(a->collider), Ref<Collider>(b->collider), a->trigger || b->trigger, {}, {}, {}};
        // A trigger crossed in a sweep comes with neither a point nor a normal, and both stay
        // zero; OnTriggerEnter receives only the collider.
        if (point) {
            e.point = Glm((point->getPositionWorldOnA() + point->getPositionWorldOnB()) * 0.5f);
            e.normal = Glm(point->m_normalWorldOnB);
        } else if (sweptPoint && sweptNormal) {
            e.point = Glm(*sweptPoint);
            e.normal = Glm(*sweptNormal);  // from the surface toward the body, as Bullet's B-normal
        }
        // Seen from the first object: a ball falling at 5 onto a static floor gives (0,-5,0), and
        // Deliver negates it for the floor's side.
        e.relativeVelocity = VelocityBefore(oa) - VelocityBefore(ob);
        events.push_back(std::move(e));
    }

    void CollectContacts() {
        for (int i = 0, n = dispatcher.getNumManifolds(); i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const btManifoldPoint* deepest = nullptr;
            for (int j = 0; j < m->getNumContacts(); ++j) {
                const btManifoldPoint& p = m->getContactPoint(j);
                // Bullet also keeps points that are near but still apart, with a positive
                // distance; those are no touch. Of 0.01, -0.002 and -0.03 the last is chosen.
                if (p.getDistance() <= 0 && (!deepest || p.getDistance() < deepest->getDistance())) deepest = &p;
            }
            if (deepest) Overlap(*m->getBody0(), *m->getBody1(), deepest);
        }
    }

    static void Deliver(Entity& entity, Collider& other, const Event& e, bool first) {
        // The event is stored as the first collider sees it, so the second gets the normal and the
        // velocity reversed.
        Collision c{&other, other.attachedRigidBody(), e.point, first ? e.normal : -e.normal,
                    first ? e.relativeVelocity : -e.relativeVelocity};
        const auto& components = entity.components();
        // Goes by index and reads the size anew each time, since a handler may add or remove
        // components and that would invalidate an iterator.
        for (size_t i = 0; i < components.size(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(components[i].get());
            if (!b || !b->isActiveAndEnabled()) continue;
            if (e.trigger) b->OnTriggerEnter(other);
            else b->OnCollisionEnter(c);
        }
    }

    void DeliverEvents() {
        std::vector<Event> batch;
        // Empties `events` before the first handler runs, so the loop works on a list that nothing
        // else changes.
        batch.swap(events);
        for (const Event& e : batch) {
            Collider* a = e.a.Get();
            Collider* b = e.b.Get();
            // An earlier event's handlers may have destroyed or disabled either collider since the
            // step recorded this pair.
            if (!a || !b || !a->isActiveAndEnabled() || !b->isActiveAndEnabled()) continue;
            Deliver(a->entity(), *b, e, true);
            // The first delivery may have destroyed a collider, so the Refs are tested before the
            // raw pointers are used again.
            if (e.a && e.b && a->isActiveAndEnabled() && b->isActiveAndEnabled()) Deliver(b->entity(), *a, e, false);
        }
    }
};

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to destroy it.
PhysicsWorld::~PhysicsWorld() = default;

// Counts joined components; one added since the last step is included before Bullet has a body for
// it.
int PhysicsWorld::bodyCount() const { return int(_impl->bodies.size()); }
int PhysicsWorld::colliderCount() const { return int(_impl->colliders.size()); }

void PhysicsWorld::Add(Collider& collider) {
    // Adding twice changes nothing, and a collider held by another world leaves that one first.
    // Only a record is made here; the Bullet side is built in the next FixedStep.
    if (collider._world == this) return;
    if (collider._world) collider._world->Remove(collider);
    collider._world = this;
    auto s = std::make_unique<ColliderState>();
    s->collider = &collider;
    _impl->colliders.push_back(std::move(s));
    _impl->rolesDirty = true;
}

void PhysicsWorld::Remove(Collider& collider) {
    if (collider._world != this) return;
    collider._world = nullptr;
    auto& list = _impl->colliders;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& s) { return s->collider == &collider; });
    if (it == list.end()) return;
    // These come before the erase, which destroys the state and its shape while a body or the
    // world could still be using them.
    _impl->Detach(**it);
    _impl->RemoveObject(**it);
    _impl->DropPairs(&collider);
    list.erase(it);
    _impl->rolesDirty = true;
}

void PhysicsWorld::Add(RigidBody& body) {
    if (body._world == this) return;
    if (body._world) body._world->Remove(body);
    body._world = this;
    auto s = std::make_unique<BodyState>();
    s->rb = &body;
    _impl->bodies.push_back(std::move(s));
    // Colliders that stood alone as static ones on this entity become parts of the body in the
    // next step.
    _impl->rolesDirty = true;
}

void PhysicsWorld::Remove(RigidBody& body) {
    if (body._world != this) return;
    body._world = nullptr;
    auto& list = _impl->bodies;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& s) { return s->rb == &body; });
    if (it == list.end()) return;
    BodyState& b = **it;
    if (b.body && b.body->isInWorld()) _impl->world.removeRigidBody(b.body.get());
    for (ColliderState* p : b.parts) {
        // The parts stand alone again from the next step on. Their old pairs are dropped, so
        // contacts they make as static colliders are reported as new.
        p->body = nullptr;
        _impl->DropPairs(p->collider);
    }
    list.erase(it);
    _impl->rolesDirty = true;
}

void PhysicsWorld::FixedStep(float dt) {
    Impl& w = *_impl;
    if (!w.adopted) {
        // Components enabled before this world joined the runtime.
        w.adopted = true;
        if (Runtime* r = Runtime::TryCurrent()) {
            for (RigidBody* b : r->FindObjectsOfType<RigidBody>())
                if (!b->_world && b->isActiveAndEnabled()) Add(*b);
            for (Collider* c : r->FindObjectsOfType<Collider>())
                if (!c->_world && c->isActiveAndEnabled()) Add(*c);
        }
    }
    // The order matters: refreshing a shape can call for new roles, the roles decide which
    // colliders stand alone, and bodies come last because rebuilding them reads the finished
    // shapes of their parts.
    for (auto& c : w.colliders) w.RefreshShape(*c);
    if (w.rolesDirty) w.AssignRoles();
    for (auto& c : w.colliders)
        if (!c->body) w.PlaceObject(*c);
    for (auto& b : w.bodies) {
        if (b->shapeDirty || !b->body) w.RebuildBody(*b);
        w.ApplySettings(*b, gravity);
        w.PrepareBody(*b);
    }
    // Bodies with a replaced part have been rebuilt by now, so the old shapes can go.
    w.retired.clear();

    // With 0 substeps Bullet takes `dt` as one step without interpolation, so the poses read below
    // are those at its end.
    w.world.stepSimulation(dt, 0, dt);

    w.next.clear();
    for (auto& b : w.bodies) {
        if (b->kinematic) continue;
        // Runs before the pose is written back, so the transform receives the corrected position.
        w.Sweep(*b, dt);
        RigidBody& rb = *b->rb;
        const btTransform& pose = b->body->getWorldTransform();
        Transform& t = rb.transform();
        t.SetPosition(Glm(pose.getOrigin()));
        t.SetRotation(Glm(pose.getRotation()));
        // Read back from the transform and not taken from Bullet: passing through parents can
        // round the value, and the next step compares exactly.
        b->writtenPosition = t.position();
        b->writtenRotation = t.rotation();
        rb.velocity = b->syncedVelocity = Glm(b->body->getLinearVelocity());
        rb.angularVelocity = b->syncedAngular = Glm(b->body->getAngularVelocity());
    }
    w.CollectContacts();
    for (const PairKey& k : w.touching)
        if (!w.next.count(k) && (w.FrozenInPlaceAgainst(k.a, k.b) || w.FrozenInPlaceAgainst(k.b, k.a))) w.next.insert(k);
    // Swapped before delivery, so a handler that disables a collider drops its pairs from the set
    // the next step will compare with.
    w.touching.swap(w.next);
    w.DeliverEvents();
}

}  // namespace engine
