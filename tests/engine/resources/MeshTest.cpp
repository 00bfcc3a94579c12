/*
 * Checks how mesh text files, plain arrays and serialized XML become GL buffers and vertex arrays.
 * File tests write text to the scratch folder and load it through the resource references, which
 * cache by path; array and XML tests fill a mesh directly. The outcome is judged by the mesh's own
 * counts, by asking the GL whether an object name is alive, or by copying a buffer back. Where a
 * load should report something, the console is captured around it.
 */
#include "support/GLSceneTest.h"

#include "engine/core/Console.h"
#include "engine/resources/ComplexMesh.h"
#include "engine/resources/MeshImporter.h"
#include "engine/resources/ResourceReference.h"
#include "engine/serialization/XMLSerializer.h"

#include <GL/glew.h>
#include <cmath>
#include <sstream>

using namespace Engine;

namespace Testing
{

namespace
{
// Copies the start of a buffer back from the GL. The buffer must hold at least `count` floats: a
// larger request is a GL error and leaves the zeros the vector started with. The array buffer
// binding ends at 0, not at what it was before.
std::vector<float> BufferFloats(unsigned buffer, size_t count)
{
    std::vector<float> values(count);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count * sizeof(float)), values.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return values;
}
} // namespace

class MeshTest : public GLSceneTest
{
};

TEST_F(MeshTest, ACommaSeparatedQuadGivesFourVerticesAndTwoTriangles)
{
    // The format is a count, then that many values with a separator after each. Here the values
    // are 0.5, 1.5 and so on up to 31.5; 32 floats at 8 per vertex make 4 vertices.
    std::string text = "32\n";
    for (int i = 0; i < 32; ++i)
        text += std::to_string(i) + ".5,";
    text += "\n6\n0,1,2,2,3,0,";
    const auto mesh = ResourceReference::CachedOrLoaded<Mesh>(scratch->Write("quad.mesh", text));
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->floatCount, 32u);
    EXPECT_EQ(mesh->VertexCount(), 4u);
    EXPECT_EQ(mesh->indexCount, 6u);
    EXPECT_FALSE(mesh->positionsOnly);
    // The last value shows that the whole array reached the buffer. 31.5 has an exact float form,
    // so comparing for equality is sound.
    EXPECT_EQ(BufferFloats(mesh->vertexBuffer, 32)[31], 31.5f);
}

TEST_F(MeshTest, ReleasingDeletesTheGeometryOnceAndForgetsItsNames)
{
    Mesh mesh;
    mesh.CreateFromData({0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f}, {0, 1, 2});
    // The names are copied first because Release sets the mesh's own fields to 0, and the GL could
    // not be asked about them afterwards.
    const unsigned vertices = mesh.vertexBuffer;
    const unsigned indices = mesh.indexBuffer;
    const unsigned array = mesh.vertexArray;
    ASSERT_TRUE(glIsBuffer(vertices) && glIsBuffer(indices) && glIsVertexArray(array));
    mesh.Release();
    EXPECT_FALSE(glIsBuffer(vertices));
    EXPECT_FALSE(glIsBuffer(indices));
    EXPECT_FALSE(glIsVertexArray(array));
    EXPECT_EQ(mesh.vertexBuffer, 0u);
    EXPECT_EQ(mesh.indexBuffer, 0u);
    EXPECT_FALSE(mesh.HasGeometry());
    mesh.Release();
    // glGetError gives an error recorded by either release, as the flag stays set until it is
    // read.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "a second release deletes nothing";
}

TEST_F(MeshTest, TheBasicMeshIsTheUnitQuadWithItsTextureTheRightWayUp)
{
    const auto basic = ResourceReference::Default<Mesh>();
    ASSERT_NE(basic, nullptr);
    ASSERT_EQ(basic->floatCount, 32u);
    ASSERT_EQ(basic->indexCount, 6u);
    const std::vector<float> v = BufferFloats(basic->vertexBuffer, 32);
    for (size_t i = 0; i < 4; ++i)
    {
        // Eight floats per vertex: x, y, u, v, then four colour components. With y pointing up,
        // the corner (-0.5, 0.5) must carry u = 0 and v = 0, and (0.5, -0.5) must carry u = 1 and
        // v = 1.
        const float* vertex = &v[i * 8];
        EXPECT_EQ(std::abs(vertex[0]), 0.5f);
        EXPECT_EQ(std::abs(vertex[1]), 0.5f);
        EXPECT_EQ(vertex[2], vertex[0] + 0.5f) << "u runs 0 to 1 from left to right";
        EXPECT_EQ(vertex[3], 0.5f - vertex[1])
            << "v runs 0 to 1 from the top down: the file's first row on top";
        for (int c = 4; c < 8; ++c)
            EXPECT_EQ(vertex[c], 1.0f) << "white, opaque vertex colour";
    }
    const auto line = ResourceReference::Default<Mesh>(1);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->VertexCount(), 4u);
    EXPECT_EQ(line->indexCount, 6u);
}

TEST_F(MeshTest, MalformedFilesReadOnlyWhatTheyHold)
{
    // `floats` and `indices` are the counts the mesh must end up with, not those the text
    // declares. A null `message` means the log is not checked.
    struct Case
    {
        const char* name;
        std::string text;
        size_t floats;
        size_t indices;
        const char* message;
    };
    // In the missing vertex case 16 floats make 2 vertices, so 0,1,1 stays and 0,1,7 goes, leaving
    // 3 indices. In the short floats case the declared 3 stands although two values follow, while
    // a declared 8 with three values in the file is cut to 3.
    const Case cases[] = {
        {"empty", "", 0, 0, nullptr},
        {"short floats: a count the file can hold stands, the rest are 0", "3\n1,2,", 3, 0, nullptr},
        {"a count the file cannot hold becomes what it holds", "8\n1,2,3,", 3, 0, "declares 8 floats"},
        {"blank separators swallow digits", "8\n1 2 3 4 5 6 7 8 \n3\n0 0 0", 8, 0, nullptr},
        {"absurd float count", "4000000000\n1,2,3,4,", 4, 0,
         "declares 4000000000 floats but can hold at most"},
        {"count beyond 32 bits", "99999999999\n1,", 1, 0, "declares 99999999999 floats"},
        {"absurd index count", "8\n0,0,0,0,0,0,0,0,\n4000000000\n0,0,0,", 8, 3,
         "declares 4000000000 indices but can hold at most"},
        {"negative index count", "8\n0,0,0,0,0,0,0,0,\n-3\n0,0,0,", 8, 0,
         "declares a negative number of indices"},
        {"indices naming missing vertices drop their triangles",
         "16\n0,0,0,0,0,0,0,0, 1,1,1,1,1,1,1,1,\n6\n0,1,1, 0,1,7,", 16, 3,
         "indices name vertices it does not have"},
        {"last index without separator", "8\n0,0,0,0,0,0,0,0,\n3\n0,0,0", 8, 3, nullptr},
        {"not a number stops the stream; the count stands", "4\n1,2,x,4,", 4, 0, nullptr},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const Case& c = cases[i];
        // Each case needs its own file name, or the cache would hand back the mesh of an earlier
        // case.
        const std::string path = scratch->Write("bad" + std::to_string(i) + ".mesh", c.text);
        Console::BeginCapture();
        const auto mesh = ResourceReference::CachedOrLoaded<Mesh>(path);
        const std::string log = Console::EndCapture();
        ASSERT_NE(mesh, nullptr) << c.name;
        EXPECT_EQ(mesh->floatCount, c.floats) << c.name;
        EXPECT_EQ(mesh->indexCount, c.indices) << c.name;
        if (c.message)
        {
            EXPECT_NE(log.find(c.message), std::string::npos) << c.name << "\n" << log;
        }
    }
}

TEST_F(MeshTest, AMissingFileGivesAnEmptyCachedMeshThatReferencesPassOver)
{
    Console::BeginCapture();
    const auto mesh = ResourceReference::CachedOrLoaded<Mesh>("./data/Meshes/Nowhere.mesh");
    EXPECT_NE(Console::EndCapture().find("Mesh not loaded, couldn't open file: ./data/Meshes/Nowhere.mesh\n"),
              std::string::npos);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->indexCount, 0u);
    // Geometry objects may exist or not; what matters is that the mesh never looks drawable, which
    // takes both geometry and indices.
    EXPECT_FALSE(mesh->HasGeometry() && mesh->indexCount > 0);
    // The empty mesh is already cached under this path, yet resolving the reference must skip it
    // and give the first default.
    EXPECT_EQ(ResourceReference::Resolve<Mesh>("./data/Meshes/Nowhere.mesh"),
              ResourceReference::Default<Mesh>());
}

TEST_F(MeshTest, BuiltMeshesArePositionsOnlyAndKeepOnlyTrianglesTheyCanDraw)
{
    Mesh mesh;
    // Built meshes take two floats per point, so six floats are three points and the valid indices
    // are 0 to 2. The second triangle, 0,2,9, goes as a whole, not just its bad index.
    mesh.CreateFromData({0, 0, 1, 0, 1, 1}, {0, 1, 2, 0, 2, 9});
    EXPECT_TRUE(mesh.positionsOnly);
    EXPECT_EQ(mesh.floatCount, 6u);
    EXPECT_EQ(mesh.indexCount, 3u) << "the triangle naming vertex 9 is left out";
    EXPECT_TRUE(mesh.HasGeometry());
    mesh.Release();
    EXPECT_FALSE(mesh.HasGeometry());
}

class ComplexMeshTest : public GLSceneTest
{
  protected:
    // Wraps the two lists in the element a complex mesh reads itself from. It returns void because
    // ASSERT_TRUE needs that; a failed assertion leaves this helper only, and the calling test
    // runs on.
    void Read(ComplexMesh& mesh, const std::string& positions, const std::string& indices)
    {
        const std::string text = "<root><Complex_mesh><Positions>" + positions + "</Positions><Indices>" +
                                 indices + "</Indices></Complex_mesh></root>";
        XMLSerializer reader(ISerializer::Reading);
        ASSERT_TRUE(reader.LoadText(text.c_str(), text.size()));
        mesh.Deserialize(reader);
    }
};

TEST_F(ComplexMeshTest, TextureCoordinatesFollowTheBoundingBox)
{
    ComplexMesh mesh;
    Read(
        mesh,
        "<Size value=\"4\"/><Value_0 x=\"-1\" y=\"-1\"/><Value_1 x=\"1\" y=\"-1\"/><Value_2 x=\"1\" y=\"1\"/>"
        "<Value_3 x=\"-1\" y=\"1\"/>",
        "<Size value=\"6\"/><Value_0 value=\"0\"/><Value_1 value=\"1\"/><Value_2 value=\"2\"/><Value_3 "
        "value=\"2\"/>"
        "<Value_4 value=\"3\"/><Value_5 value=\"0\"/>");
    const std::vector<Vec2> uvs = mesh.TextureCoordinates();
    ASSERT_EQ(uvs.size(), 4u);
    // u grows with x and v falls as y grows, both scaled to the box from -1 to 1. So (-1, -1) maps
    // to (0, 1) and (1, 1) to (1, 0).
    EXPECT_EQ(uvs[0], (Vec2{0.0f, 1.0f}));
    EXPECT_EQ(uvs[2], (Vec2{1.0f, 0.0f}));
    EXPECT_EQ(mesh.DrawnIndexCount(), 6u);
    EXPECT_NE(mesh.vertexArray, 0u);
}

TEST_F(ComplexMeshTest, AFlatBoxGetsFiniteCoordinatesAndBadIndicesAreNotDrawn)
{
    ComplexMesh mesh;
    // All points have y = 0, so the box has no height and dividing by it would give no finite v.
    // The x values run from 0 to 4, which puts the last point at u = 1.
    Read(mesh,
         "<Size value=\"3\"/><Value_0 x=\"0\" y=\"0\"/><Value_1 x=\"2\" y=\"0\"/><Value_2 x=\"4\" y=\"0\"/>",
         "<Size value=\"6\"/><Value_0 value=\"0\"/><Value_1 value=\"1\"/><Value_2 value=\"2\"/><Value_3 "
         "value=\"0\"/>"
         "<Value_4 value=\"1\"/><Value_5 value=\"5\"/>");
    for (const Vec2& uv : mesh.TextureCoordinates())
    {
        EXPECT_TRUE(std::isfinite(uv.x) && std::isfinite(uv.y));
        EXPECT_EQ(uv.y, 0.5f) << "no height: the middle row of the texture";
    }
    EXPECT_EQ(mesh.TextureCoordinates()[2].x, 1.0f);
    // Three points allow indices 0 to 2, so of the triangles 0,1,2 and 0,1,5 only the first is
    // drawn.
    EXPECT_EQ(mesh.DrawnIndexCount(), 3u) << "index 5 names no point";
    EXPECT_EQ(mesh.indices.size(), 6u) << "the data itself is kept as read";
}

TEST_F(ComplexMeshTest, ReadingAgainReplacesTheBuffers)
{
    ComplexMesh mesh;
    const std::string square =
        "<Size value=\"3\"/><Value_0 x=\"0\" y=\"0\"/><Value_1 x=\"1\" y=\"0\"/><Value_2 x=\"0\" y=\"1\"/>";
    Read(mesh, square,
         "<Size value=\"3\"/><Value_0 value=\"0\"/><Value_1 value=\"1\"/><Value_2 value=\"2\"/>");
    const unsigned firstBuffer = mesh.positionBuffer;
    ASSERT_TRUE(glIsBuffer(firstBuffer));
    Read(mesh, square,
         "<Size value=\"3\"/><Value_0 value=\"0\"/><Value_1 value=\"1\"/><Value_2 value=\"2\"/>");
    EXPECT_NE(mesh.positionBuffer, 0u);
    // The GL may give a deleted name out again. If both names are equal, the name belongs to the
    // new buffer and says nothing about the old one.
    if (mesh.positionBuffer != firstBuffer)
    {
        EXPECT_FALSE(glIsBuffer(firstBuffer)) << "the first buffers were deleted";
    }
    XMLSerializer writer(ISerializer::Writing);
    mesh.Serialize(writer);
    EXPECT_NE(writer.ToText().find("<Complex_mesh>"), std::string::npos);
}

} // namespace Testing
